#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct EngineConfig {
    bool headless = false;
    uint64_t seed = 20261223;
    float fixedFrameTime = 1.0f / 60.0f;  // frame length when headless
};

// The frame loop. Modules hook into the phases of a frame:
// input → pending scene load → starts → fixed steps → updates → routines → invokes → tweens →
// late updates → end-of-frame destroys → render → present.
class Engine {
public:
    enum class Phase { Input, FixedStep, Tweens, Render, Present, Shutdown };
    using Hook = std::function<void()>;

    static void Init(const EngineConfig& config);
    static const EngineConfig& Config();
    static bool IsHeadless() { return Config().headless; }

    // Hooks run in ascending order within their phase. Returns an id for RemoveHook.
    static int AddHook(Phase phase, int order, Hook hook);
    static void RemoveHook(int id);

    // One frame of `unscaledDelta` seconds.
    static void Step(float unscaledDelta);
    // Runs frames until Quit() or the frame limit (0 = none). Headless frames use the fixed frame time;
    // windowed frames follow the clock and the target frame rate.
    static void Run(int64_t maxFrames = 0);
    static void Quit() { sQuit = true; }
    // Forgets the part of a fixed step that built up, so that fixed steps count from this frame on.
    static void ResetFixedStep();
    static bool IsQuitting() { return sQuit; }
    // Destroys every object and clears the loop's state (between tests, at exit).
    static void Shutdown();

private:
    static inline bool sQuit = false;
};

}  // namespace engine
