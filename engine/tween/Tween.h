#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/IColored.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;

// How a rotation tween reaches its target angles.
enum class RotateMode {
    Shortest,  // each axis turns the short way round (350° → 10° is +20°)
    Exact,     // from the start angles as read (0..360) to the numbers given: 0° → 720° is two turns
};

// A handle to one tween. Tweens animate a value from where it is when they start to where they are
// sent, over a duration of game time, along an ease curve (out-expo unless set). They advance once per
// frame after the routines and scheduled calls, and a tween made before that point already advances
// in the frame it was made. The start value is read when the tween starts, after its delay, so a
// delayed tween picks up whatever the object looks like by then.
//
//     Tween::Move(slot, rest, 0.3f);
//     Tween::Scale(ball, scale, 0.25f).SetEase(Ease::OutBack).Delay(0.15f);
//     Tween::Move(effect, {0, 1, 0}, 0.4f).Relative().SetEase(Ease::InBack).OnComplete([] { ... });
//
// A tween dies with its target: once the object is destroyed the tween stops without calling back.
// Handles are ids: they stay safe to use after the tween ended (setters do nothing, Kill is harmless).
// Tweens of the same property of one object do not cancel each other; each writes its value every
// frame and the one made last writes last. Kill the old one first where that matters.
class Tween {
public:
    Tween() = default;

    // World position.
    static Tween Move(Transform* target, Vec3 to, float duration);
    // Position relative to the parent.
    static Tween MoveLocal(Transform* target, Vec3 to, float duration);
    // One axis of the world position; the other two are left to whatever else moves the object.
    static Tween MoveX(Transform* target, float to, float duration);
    static Tween MoveY(Transform* target, float to, float duration);
    // Local scale.
    static Tween Scale(Transform* target, Vec3 to, float duration);
    // World rotation as Euler angles in degrees (z turns in the screen plane). With Relative() the
    // angles are a turn by that much, taken exactly.
    static Tween Rotate(Transform* target, Vec3 eulerTo, float duration, RotateMode mode = RotateMode::Shortest);
    // Alpha of a tint; red, green and blue are left alone. The target must be a component.
    static Tween Fade(IColored* target, float alphaTo, float duration);
    // The whole tint, alpha included.
    static Tween Color(IColored* target, engine::Color to, float duration);
    // A plain number handed to `onValue` every frame (counters). Not tied to an object unless
    // SetTarget() is called.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    // Any property reached through a getter and a setter, tied to `target` (may be null).
    static Tween To(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration);
    static Tween To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                    float duration);

    // Settings. They only take effect on a tween that has not started yet, except the ease and the
    // callbacks, which may change at any time before it ends.
    Tween& Delay(float seconds);
    Tween& SetEase(Ease ease);
    // `to` is an offset from the start value: end = start + to.
    Tween& Relative(bool relative = true);
    // Runs on unscaled time, so it keeps moving while the game is paused with a time scale of 0.
    Tween& IgnoreTimeScale(bool ignore = true);
    // A name to kill it by (KillById).
    Tween& SetId(std::string id);
    // Ties the tween's life to `target` and lets Kill(target) find it.
    Tween& SetTarget(Object* target);
    // Called after every frame's value has been written.
    Tween& OnUpdate(std::function<void()> fn);
    // Called once, after the end value has been written. Not called when the tween is killed without
    // completing, nor when its target is destroyed.
    Tween& OnComplete(std::function<void()> fn);

    // Waiting for its delay or running.
    bool IsPlaying() const;
    uint64_t id() const { return mId; }
    explicit operator bool() const { return mId != 0; }

    // Stops the tween; with `complete` it first jumps to the end value and calls OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // Kills every tween of `target`; a game object also stands for its components (its transform,
    // its renderers). Returns how many were stopped.
    template <typename T>
        requires std::is_base_of_v<Object, T> || std::is_base_of_v<IColored, T>
    static int Kill(T* target, bool complete = false) {
        return KillTarget(AsObject(target), complete);
    }
    template <typename T>
        requires std::is_base_of_v<Object, T> || std::is_base_of_v<IColored, T>
    static bool IsTweening(T* target) {
        return IsTweeningTarget(AsObject(target));
    }
    static int KillById(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    // Tweens waiting or running.
    static int ActiveCount();

private:
    explicit Tween(uint64_t id) : mId(id) {}
    template <typename T>
    static Object* AsObject(T* p) {
        if constexpr (std::is_base_of_v<Object, T>)
            return p;
        else
            return dynamic_cast<Object*>(p);
    }
    static int KillTarget(Object* target, bool complete);
    static bool IsTweeningTarget(Object* target);

    uint64_t mId = 0;
};

}  // namespace engine
