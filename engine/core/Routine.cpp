/*
 * Runs coroutines as tasks, each a chain of nested routines linked through promise().child, of
 * which only the innermost is resumed. Start advances a new task up to its first wait, and Tick
 * advances the tasks already listed when it begins. Stopping only sets a flag; Compact later
 * destroys the coroutine frames, and it holds off while depth shows a Start or Tick on the stack,
 * since the routine being stopped may be the one executing.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <memory>
#include <vector>

namespace engine {
namespace {

struct Task {
    uint64_t id;
    // Only compared by StopAll, never dereferenced here.
    Behaviour* owner;
    Routine::Handle root;
    bool stopped = false;
};

struct SchedulerState {
    std::vector<std::unique_ptr<Task>> tasks;
    // Starts at 1 because a RoutineId of 0 means no routine.
    uint64_t nextId = 1;
    int depth = 0;  // Tick or Start calls on the stack; removal waits until none
};

SchedulerState& State() {
    static SchedulerState state;
    return state;
}

// Goes from the outermost routine inwards. The child handle must be read before destroy() frees
// the promise holding it. Awaiting released the child from its Routine object, so destroying the
// parent's frame does not destroy the child as well.
void DestroyChain(Routine::Handle h) {
    while (h) {
        auto child = h.promise().child;
        h.destroy();
        h = child;
    }
}

// Walks to the innermost routine. The parent comes back empty when the root itself is the leaf,
// which is how Advance knows that the whole task has ended.
Routine::Handle Leaf(Routine::Handle h, Routine::Handle* parent) {
    *parent = {};
    while (h.promise().child) {
        *parent = h;
        h = h.promise().child;
    }
    return h;
}

bool WaitOver(WaitCondition& w) {
    switch (w.kind) {
        case WaitCondition::Kind::None: return true;
        // Strictly greater, so a wait made in frame 10 is not over in a later Tick of frame 10,
        // but is in frame 11.
        case WaitCondition::Kind::Frame: return static_cast<double>(Time::FrameCount()) > w.until;
        case WaitCondition::Kind::Seconds: return Time::Elapsed() >= w.until;
        case WaitCondition::Kind::RealSeconds: return Time::UnscaledElapsed() >= w.until;
        case WaitCondition::Kind::Until: return !w.predicate || w.predicate();
    }
    return true;
}

// Resumes the task while its innermost routine has nothing left to wait for. Returns false when done.
bool Advance(Task& task) {
    for (;;) {
        if (task.stopped) return false;
        Routine::Handle parent;
        Routine::Handle leaf = Leaf(task.root, &parent);
        if (leaf.done()) {
            // An error in a nested routine ends the whole task: its callers are not resumed and
            // cannot catch it.
            if (leaf.promise().error) {
                try {
                    std::rethrow_exception(leaf.promise().error);
                } catch (const std::exception& e) {
                    Log::Error(std::string("Routine stopped by an error: ") + e.what());
                } catch (...) {
                    Log::Error("Routine stopped by an unknown error");
                }
                return false;
            }
            if (!parent) return false;
            // Unlinked before the destroy, so that the next Leaf walk does not step into a freed
            // frame.
            parent.promise().child = {};
            leaf.destroy();
            continue;  // the caller goes on in the same frame
        }
        auto& wait = leaf.promise().wait;
        if (!WaitOver(wait)) return true;
        // Cleared before resuming, so that a kind other than None afterwards can only be a wait
        // set by this resume.
        wait = WaitCondition{};
        leaf.resume();
        if (task.stopped) return false;
        Routine::Handle afterParent;
        Routine::Handle afterLeaf = Leaf(task.root, &afterParent);
        // Kind None on an unfinished leaf means that a nested routine was just awaited, so the
        // loop goes round and starts it in the same call.
        if (!afterLeaf.done() && afterLeaf.promise().wait.kind != WaitCondition::Kind::None) {
            // A fresh wait counts from now; Frame waits for the next tick.
            return true;
        }
    }
}

void Compact() {
    auto& s = State();
    if (s.depth > 0) return;
    std::erase_if(s.tasks, [](const std::unique_ptr<Task>& t) {
        if (!t->stopped) return false;
        DestroyChain(t->root);
        return true;
    });
}

}  // namespace

WaitAwaiter Wait::Frame() {
    return {WaitCondition{WaitCondition::Kind::Frame, static_cast<double>(Time::FrameCount()), {}}};
}
WaitAwaiter Wait::Seconds(float seconds) {
    // At 12.0 s of game time, Seconds(0.5) ends at the first Tick where the clock reads 12.5 or
    // more. Even Seconds(0) suspends until a Tick.
    return {WaitCondition{WaitCondition::Kind::Seconds, Time::Elapsed() + seconds, {}}};
}
WaitAwaiter Wait::RealSeconds(float seconds) {
    return {WaitCondition{WaitCondition::Kind::RealSeconds, Time::UnscaledElapsed() + seconds, {}}};
}
WaitAwaiter Wait::Until(std::function<bool()> predicate) {
    return {WaitCondition{WaitCondition::Kind::Until, 0, std::move(predicate)}};
}
WaitAwaiter Wait::While(std::function<bool()> predicate) {
    return Until([p = std::move(predicate)] { return !p(); });
}

RoutineId RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto& s = State();
    auto task = std::make_unique<Task>();
    task->id = s.nextId++;
    task->owner = owner;
    task->root = routine.Release();
    // Stays valid if the routine starts others and the vector grows, as the tasks are held by
    // pointer.
    Task* raw = task.get();
    s.tasks.push_back(std::move(task));
    RoutineId id{raw->id};
    // Like the engine the game was written for, a routine runs at once up to its first wait.
    ++s.depth;
    bool alive = Advance(*raw);
    --s.depth;
    if (!alive) raw->stopped = true;
    Compact();
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& t : State().tasks)
        if (t->id == id.value) t->stopped = true;
    Compact();
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    for (auto& t : State().tasks)
        if (t->owner == owner) t->stopped = true;
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) {
    for (auto& t : State().tasks)
        if (t->id == id.value) return !t->stopped;
    return false;
}

void RoutineScheduler::Tick() {
    auto& s = State();
    ++s.depth;
    size_t count = s.tasks.size();  // routines started during this tick first run next frame
    for (size_t i = 0; i < count && i < s.tasks.size(); ++i) {
        Task* task = s.tasks[i].get();
        if (task->stopped) continue;
        if (!Advance(*task)) task->stopped = true;
    }
    --s.depth;
    Compact();
}

void RoutineScheduler::Clear() {
    // Called from inside a routine, this only marks the tasks; the outermost Start or Tick removes
    // them.
    for (auto& t : State().tasks) t->stopped = true;
    Compact();
}

size_t RoutineScheduler::Count() {
    size_t n = 0;
    for (auto& t : State().tasks)
        if (!t->stopped) ++n;
    return n;
}

}  // namespace engine
