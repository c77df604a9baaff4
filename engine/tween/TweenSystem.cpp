#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenState.h"

namespace engine {
namespace {

// Float frame times add up to a hair under a round duration (18 × 1/60 s against 0.3 s); without
// this slack such a tween would need one more frame to land.
constexpr double kTimeSlack = 1e-5;
constexpr size_t kMaxSpare = 256;

struct Registry {
    std::vector<std::unique_ptr<TweenState>> tweens;  // creation order, so ids ascend
    // Ended tweens, cleared, for the next ones: a stream of short tweens costs no allocation.
    std::vector<std::unique_ptr<TweenState>> spare;
    uint64_t nextId = 1;
    int busy = 0;  // updates and callbacks on the stack; storage is only freed when none
    bool hooked = false;
};

Registry& R() {
    static Registry registry;
    return registry;
}

// Keeps tween storage alive while game code runs inside a callback.
struct Busy {
    Busy() { ++R().busy; }
    ~Busy() { --R().busy; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

float WrapAngle(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

void Start(TweenState& s) {
    s.started = true;
    World::Guard("Tween", [&] { s.from = s.read(); });
    for (int i = 0; i < s.size; ++i) {
        if (s.relative)
            s.end[i] = s.from[i] + s.to[i];
        else if (s.shortestAngles)
            s.end[i] = s.from[i] + WrapAngle(s.to[i] - s.from[i]);
        else
            s.end[i] = s.to[i];
    }
}

void Write(TweenState& s, float t) {
    TweenState::Values v = s.end;
    if (t < 1) {
        float e = Ease::Evaluate(s.ease, t);
        for (int i = 0; i < s.size; ++i) v[i] = s.from[i] + (s.end[i] - s.from[i]) * e;
    }
    World::Guard("Tween", [&] { s.write(v); });
}

void Finish(TweenState& s) {
    s.done = true;
    if (s.onComplete) World::Guard("Tween.OnComplete", s.onComplete);
}

void Compact() {
    auto& r = R();
    if (r.busy > 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < r.tweens.size(); ++i) {
        auto& s = r.tweens[i];
        if (!s->done) {
            if (i != kept) r.tweens[kept] = std::move(s);
            ++kept;
        } else if (r.spare.size() < kMaxSpare) {
            *s = TweenState{};  // lets go of the callbacks and the target
            r.spare.push_back(std::move(s));
        } else {
            s.reset();
        }
    }
    r.tweens.resize(kept);
}

}  // namespace

void TweenSystem::Init() {
    auto& r = R();
    if (r.hooked) return;
    r.hooked = true;
    Engine::AddHook(Engine::Phase::Tweens, 0,
                    [] { Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
    Engine::AddHook(Engine::Phase::Shutdown, 0, [] { Clear(); });
}

void TweenSystem::Update(float delta, float unscaledDelta) {
    auto& r = R();
    {
        Busy busy;
        // Tweens made by callbacks during this pass wait for the next frame, so a chain of
        // zero-length tweens cannot spin here forever.
        const size_t count = r.tweens.size();
        for (size_t i = 0; i < count; ++i) {
            TweenState& s = *r.tweens[i];
            if (s.done) continue;
            if (s.TargetGone()) {
                s.done = true;
                continue;
            }
            s.elapsed += s.unscaled ? unscaledDelta : delta;
            if (!s.started) {
                if (s.elapsed + kTimeSlack < s.delay) continue;
                Start(s);
            }
            const double run = s.elapsed - s.delay;
            const bool last = run + kTimeSlack >= s.duration;
            Write(s, last ? 1.0f : static_cast<float>(run / s.duration));
            if (s.onUpdate && !s.done) World::Guard("Tween.OnUpdate", s.onUpdate);
            // A callback may have killed it, or destroyed its target (which takes effect at the end
            // of the frame, so the last value still lands and completes).
            if (last && !s.done) Finish(s);
        }
    }
    Compact();
}

void TweenSystem::Clear() {
    auto& r = R();
    for (auto& s : r.tweens) s->done = true;
    Compact();
}

int TweenSystem::ActiveCount() {
    int n = 0;
    for (auto& s : R().tweens)
        if (!s->done && !s->TargetGone()) ++n;
    return n;
}

uint64_t TweenSystem::Add(std::unique_ptr<TweenState> state) {
    Init();
    auto& r = R();
    state->id = r.nextId++;
    uint64_t id = state->id;
    r.tweens.push_back(std::move(state));
    return id;
}

TweenState* TweenSystem::Find(uint64_t id) {
    auto& r = R();
    auto it = std::lower_bound(r.tweens.begin(), r.tweens.end(), id,
                               [](const std::unique_ptr<TweenState>& s, uint64_t i) { return s->id < i; });
    if (it == r.tweens.end() || (*it)->id != id || (*it)->done) return nullptr;
    return it->get();
}

std::unique_ptr<TweenState> TweenSystem::NewState() {
    auto& r = R();
    if (r.spare.empty()) return std::make_unique<TweenState>();
    auto s = std::move(r.spare.back());
    r.spare.pop_back();
    return s;
}

void TweenSystem::Kill(TweenState& s, bool complete) {
    if (s.done) return;
    if (!complete || s.TargetGone()) {
        s.done = true;
        return;
    }
    {
        Busy busy;
        if (!s.started) Start(s);
        Write(s, 1.0f);
        if (!s.done) Finish(s);
    }
    Compact();
}

int TweenSystem::KillWhere(bool complete, const std::function<bool(const TweenState&)>& match) {
    auto& r = R();
    int n = 0;
    {
        Busy busy;
        const size_t count = r.tweens.size();  // tweens made by OnComplete calls are not ours to kill
        for (size_t i = 0; i < count; ++i) {
            TweenState& s = *r.tweens[i];
            if (s.done) continue;
            if (s.TargetGone()) {
                s.done = true;
                continue;
            }
            if (!match(s)) continue;
            Kill(s, complete);
            ++n;
        }
    }
    Compact();
    return n;
}

bool TweenSystem::AnyWhere(const std::function<bool(const TweenState&)>& match) {
    for (auto& s : R().tweens)
        if (!s->done && !s->TargetGone() && match(*s)) return true;
    return false;
}

}  // namespace engine
