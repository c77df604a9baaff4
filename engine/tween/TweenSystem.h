#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Object;
struct TweenState;

// Owns every tween and advances them in the frame loop's tween phase. Game code uses Tween; this is
// the part the engine and tools talk to.
class TweenSystem {
public:
    // Hooks the system into the frame loop (the tween phase, and shutdown to drop every tween).
    // Safe to call more than once; making a tween calls it.
    static void Init();
    // One step of every tween: `delta` for tweens on game time, `unscaledDelta` for the others.
    static void Update(float delta, float unscaledDelta);
    // Drops every tween without calling back.
    static void Clear();

    static int ActiveCount();

    // Used by Tween. NewState gives a default state, often one an ended tween left behind.
    static std::unique_ptr<TweenState> NewState();
    static uint64_t Add(std::unique_ptr<TweenState> state);
    static TweenState* Find(uint64_t id);  // null once the tween has ended
    static void Kill(TweenState& state, bool complete);
    // Kills, in creation order, every running tween that `match` accepts; returns how many.
    static int KillWhere(bool complete, const std::function<bool(const TweenState&)>& match);
    // Whether any running tween is accepted by `match`.
    static bool AnyWhere(const std::function<bool(const TweenState&)>& match);
};

}  // namespace engine
