/*
 * Advances the frame clocks and restores or resets them, beside a wall clock that runs
 * independently of frames.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace engine {
namespace {
const auto kStart = std::chrono::steady_clock::now();
}

double Time::RealtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

void Time::BeginFrame(float unscaledDelta) {
    sUnscaledDelta = unscaledDelta;
    // At a time scale of 0.5, a 0.02 s frame adds 0.01 s of game time.
    sDelta = unscaledDelta * sTimeScale;
    sUnscaledElapsed += unscaledDelta;
    sElapsed += sDelta;
    ++sFrameCount;
}

void Time::Restore(const Clocks& c) {
    sDelta = c.delta;
    sUnscaledDelta = c.unscaledDelta;
    sElapsed = c.elapsed;
    sUnscaledElapsed = c.unscaledElapsed;
    SetTimeScale(c.timeScale);
    sFrameCount = c.frameCount;
}

// The target frame rate and the fixed-step flag keep their values.
void Time::Reset() {
    sDelta = sUnscaledDelta = 0;
    sElapsed = sUnscaledElapsed = 0;
    sTimeScale = 1;
    sFixedDelta = 0.02f;
    sFrameCount = 0;
}

}  // namespace engine
