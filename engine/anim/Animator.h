#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorTarget.h"
#include "engine/core/Component.h"

namespace engine {

// Plays the states of an AnimatorController on one object. Animators advance once per frame after
// the updates, routines and scheduled calls, so a trigger set anywhere in a frame's game code is
// acted on in that same frame. Frames go to the target: the one given to SetTarget, else the first
// component of this object that is an AnimatorTarget.
//
// Triggers work as a latch: SetTrigger leaves the trigger set until a transition of the current
// state (or of any state) uses it, so a trigger set in a state that ignores it fires later in a
// state that listens. Only one trigger transition is taken per frame.
class Animator : public Behaviour {
public:
    using EnterListener = std::function<void(const std::string& state)>;

    // Sets the controller and enters its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return mController.get(); }

    // A component (held until it is destroyed) or another object owned by the caller through the
    // shared pointer. A target that is not a scene object must come as a shared pointer.
    void SetTarget(AnimatorTarget* target);
    void SetTarget(std::shared_ptr<AnimatorTarget> target);

    // Enters `state` from its start; nothing when it is already the current state and playing.
    void Play(std::string_view state);
    // Enters (or re-enters) `state` at a normalized time (0 start, 1 end of one run).
    void Play(std::string_view state, float normalizedTime);
    // Halts and shows the first frame of the current state; Play starts again.
    void Stop();
    bool IsPlaying() const { return mPlaying; }

    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    // Empty before a state was entered.
    const std::string& CurrentState() const { return mState; }
    bool IsInState(std::string_view state) const { return mState == state; }
    // Time in the current state over its length: the loop count plus the fraction for a looping
    // state, at most 1 for one that does not loop (1 = finished).
    float NormalizedTime() const;
    // The frame shown, or -1 when the state has no frames.
    int CurrentFrame() const { return mFrame; }

    // Called after every entry into a state (by Play, a trigger or a next state), once the state's
    // first frame is shown.
    void OnStateEnter(EnterListener listener) { mEnterListener = std::move(listener); }

    // Advances on unscaled time (UI that animates while the game is paused).
    void SetIgnoreTimeScale(bool ignore) { mUnscaled = ignore; }
    bool ignoresTimeScale() const { return mUnscaled; }
    // One step of `seconds`; the frame loop calls it, tools and tests may too.
    void Advance(float seconds);

    ~Animator() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    const AnimatorState* Current() const;
    void Enter(int index, float time);
    void Wrap();
    bool TakeTrigger();
    void Show(bool force);
    AnimatorTarget* Target() const;

    std::shared_ptr<const AnimatorController> mController;
    int mIndex = -1;  // of the current state in the controller
    std::string mState;
    float mTime = 0;     // in the current run of the state
    double mLoops = 0;   // runs completed by a looping state
    int mFrame = -1;
    bool mPlaying = false;
    bool mUnscaled = false;
    std::vector<std::string> mTriggers;  // set, in the order they were set

    AnimatorTarget* mTarget = nullptr;
    std::shared_ptr<bool> mTargetAlive;   // when the target is a scene object
    std::shared_ptr<AnimatorTarget> mOwnedTarget;
    bool mTargetGiven = false;
    EnterListener mEnterListener;
};

}  // namespace engine
