#pragma once
#include <cstdint>

namespace engine {

// Frame time. Game time is scaled by the time scale; unscaled time is not.
class Time {
public:
    // Inside fixed steps this is the fixed step, as physics code expects.
    static float DeltaTime() { return sInFixedStep ? sFixedDelta : sDelta; }
    static float UnscaledDeltaTime() { return sUnscaledDelta; }
    static double Elapsed() { return sElapsed; }
    static double UnscaledElapsed() { return sUnscaledElapsed; }
    static double RealtimeSinceStartup();
    static float TimeScale() { return sTimeScale; }
    static void SetTimeScale(float scale) { sTimeScale = scale < 0 ? 0 : scale; }
    static float FixedDeltaTime() { return sFixedDelta; }
    static void SetFixedDeltaTime(float dt) { sFixedDelta = dt; }
    static int64_t FrameCount() { return sFrameCount; }
    static int TargetFrameRate() { return sTargetFrameRate; }
    static void SetTargetFrameRate(int fps) { sTargetFrameRate = fps; }

    // Everything a frame's clocks read, so that a replayed play reads the same values as its recording.
    struct Clocks {
        float delta = 0, unscaledDelta = 0;
        double elapsed = 0, unscaledElapsed = 0;
        float timeScale = 1;
        int64_t frameCount = 0;
    };
    static Clocks Capture() { return {sDelta, sUnscaledDelta, sElapsed, sUnscaledElapsed, sTimeScale, sFrameCount}; }
    static void Restore(const Clocks& c);

    // Called by the frame loop with the unscaled length of the frame that begins.
    static void BeginFrame(float unscaledDelta);
    static void Reset();
    static void SetInFixedStep(bool inFixed) { sInFixedStep = inFixed; }

private:
    static inline float sDelta = 0;
    static inline float sUnscaledDelta = 0;
    static inline double sElapsed = 0;
    static inline double sUnscaledElapsed = 0;
    static inline float sTimeScale = 1;
    static inline float sFixedDelta = 0.02f;
    static inline int64_t sFrameCount = 0;
    static inline int sTargetFrameRate = 60;
    static inline bool sInFixedStep = false;
};

}  // namespace engine
