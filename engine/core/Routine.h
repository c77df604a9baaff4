#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Behaviour;

// What a suspended routine waits for before it is resumed.
struct WaitCondition {
    enum class Kind { None, Frame, Seconds, RealSeconds, Until };
    Kind kind = Kind::None;
    double until = 0;  // game or real time at which the wait ends
    std::function<bool()> predicate;
};

// A routine is a C++20 coroutine run by the frame loop. Inside one, `co_await` a Wait or another Routine.
class Routine {
public:
    struct promise_type {
        WaitCondition wait;
        std::coroutine_handle<promise_type> child;  // a nested routine being awaited
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : mHandle(h) {}
    Routine(Routine&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            mHandle = std::exchange(o.mHandle, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    Handle Release() { return std::exchange(mHandle, {}); }
    bool Valid() const { return static_cast<bool>(mHandle); }

    // Awaiting a routine runs it to its end before the caller goes on.
    bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
    void await_suspend(Handle parent) noexcept { parent.promise().child = Release(); }
    void await_resume() const noexcept {}

private:
    void Destroy() {
        if (mHandle) mHandle.destroy();
        mHandle = {};
    }
    Handle mHandle;
};

// Awaitables for routines.
struct WaitAwaiter {
    WaitCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(condition); }
    void await_resume() const noexcept {}
};

struct Wait {
    static WaitAwaiter Frame();
    static WaitAwaiter Seconds(float seconds);         // game time (scaled)
    static WaitAwaiter RealSeconds(float seconds);     // unscaled time
    static WaitAwaiter Until(std::function<bool()> predicate);
    static WaitAwaiter While(std::function<bool()> predicate);
};

// Identifies a started routine so that it can be stopped.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

// Runs every started routine once per frame, after the updates.
class RoutineScheduler {
public:
    static RoutineId Start(Behaviour* owner, Routine routine);
    static void Stop(RoutineId id);
    static void StopAll(Behaviour* owner);
    static bool IsRunning(RoutineId id);
    static void Tick();
    static void Clear();
    static size_t Count();
};

}  // namespace engine
