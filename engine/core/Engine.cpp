/*
 * Drives the game: Run decides how long each frame is and calls Step, which takes the world's
 * stages and the hook phases through a set order. The config, the sorted hook list and the unused
 * fixed-step time live in one LoopState shared by the static methods. Shutdown runs its hooks
 * while the objects still exist and only then clears the world, scenes and time.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct HookEntry {
    int id;
    Engine::Phase phase;
    int order;
    std::shared_ptr<Engine::Hook> hook;  // shared, so a phase's copy of the list copies no closure
};

struct LoopState {
    EngineConfig config;
    std::vector<HookEntry> hooks;
    int nextId = 1;
    double fixedAccumulator = 0;
};

// Built on first use, so a hook can be added even during another file's static initialisation.
LoopState& S() {
    static LoopState state;
    return state;
}

void RunPhase(Engine::Phase phase) {
    // A hook may add or remove hooks: each phase runs a copy, kept in storage reused frame after
    // frame (one per nesting depth, as a hook may step the engine).
    static std::deque<std::vector<HookEntry>> copies;  // growing keeps the outer copies in place
    static size_t depth = 0;
    if (copies.size() <= depth) copies.resize(depth + 1);
    std::vector<HookEntry>& hooks = copies[depth];
    hooks.clear();
    for (const HookEntry& h : S().hooks)
        if (h.phase == phase) hooks.push_back(h);
    ++depth;
    // A hook removed earlier in this phase still runs this once, its closure kept alive by the
    // copy. One added now waits until the phase runs again.
    for (size_t i = 0; i < hooks.size(); ++i) World::Guard("EngineHook", *hooks[i].hook);
    // Releases the closures now but keeps the vector's capacity for the next frame.
    hooks.clear();
    --depth;
}

}  // namespace

void Engine::Init(const EngineConfig& config) {
    S().config = config;
    S().fixedAccumulator = 0;
    sQuit = false;
    Random::Seed(config.seed);
}

const EngineConfig& Engine::Config() { return S().config; }

int Engine::AddHook(Phase phase, int order, Hook hook) {
    auto& s = S();
    int id = s.nextId++;
    s.hooks.push_back({id, phase, order, std::make_shared<Hook>(std::move(hook))});
    // Stable, so hooks of equal phase and order run in the order they were added.
    std::stable_sort(s.hooks.begin(), s.hooks.end(), [](const HookEntry& a, const HookEntry& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    return id;
}

void Engine::RemoveHook(int id) { std::erase_if(S().hooks, [id](const HookEntry& h) { return h.id == id; }); }

void Engine::Step(float unscaledDelta) {
    auto& s = S();
    Time::BeginFrame(unscaledDelta);
    RunPhase(Phase::Input);
    SceneManager::ProcessPendingLoad();
    World::RunStarts();

    s.fixedAccumulator += Time::DeltaTime();
    const float fixed = Time::FixedDeltaTime();
    int steps = 0;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The small
    // tolerance keeps rounding from delaying a step that is due, and a step length of 0 runs none.
    while (fixed > 0 && s.fixedAccumulator >= fixed - 1e-6 && steps < 8) {
        Time::SetInFixedStep(true);
        World::RunFixedUpdates();
        RunPhase(Phase::FixedStep);
        Time::SetInFixedStep(false);
        s.fixedAccumulator -= fixed;
        ++steps;
    }
    // With a step of 0.02, a frame of 0.2 runs 8 steps and drops the remaining 0.04.
    if (steps == 8) s.fixedAccumulator = 0;  // fell behind: drop the backlog rather than spiral

    World::RunUpdates();
    RoutineScheduler::Tick();
    World::RunInvokes();
    RunPhase(Phase::Tweens);
    World::RunLateUpdates();
    World::FlushDestroys();
    RunPhase(Phase::Render);
    RunPhase(Phase::Present);
}

void Engine::ResetFixedStep() { S().fixedAccumulator = 0; }

void Engine::Run(int64_t maxFrames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int64_t frames = 0;
    while (!sQuit && (maxFrames <= 0 || frames < maxFrames)) {
        float dt;
        if (IsHeadless()) {
            // No clock and no sleep: headless frames have equal length and run as fast as they
            // can.
            dt = S().config.fixedFrameTime;
        } else {
            int fps = std::max(1, Time::TargetFrameRate());
            // Counted from the previous frame's start, so time spent working shortens the sleep. A
            // target already past does not wait at all.
            auto target = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(target);
            auto now = Clock::now();
            // The cap keeps a long stall from reaching the game as one huge frame: 2 seconds count
            // as a third of one.
            dt = std::min(std::chrono::duration<float>(now - last).count(), 1.0f / 3.0f);
            last = now;
        }
        Step(dt);
        ++frames;
    }
}

void Engine::Shutdown() {
    RunPhase(Phase::Shutdown);
    World::Clear();
    SceneManager::Reset();
    Time::Reset();
    S().fixedAccumulator = 0;
    sQuit = false;
}

}  // namespace engine
