#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One state of an animation controller: a run of frames at a frame rate.
struct AnimatorState {
    std::string name;
    int frameCount = 1;
    float frameRate = 10;  // frames per second; 0: the state shows its first frame and never ends
    bool loop = false;
    // Entered when a state that does not loop has shown its last frame for its full time; empty:
    // the state holds its last frame.
    std::string next;

    bool Holds() const { return !(frameRate > 0); }
    float Length() const;  // seconds of one run; 0 for a state that holds or has no frames
};

// The states and trigger transitions shared by every Animator that plays one kind of object.
// Built once (by a scene builder or prefab factory) and shared through a shared_ptr.
//
//     auto fish = std::make_shared<AnimatorController>();
//     fish->AddLoop("Idle", 8, 8)
//         .AddOnce("Idle2", 12, 12, "Idle")
//         .AddTransition("Idle", "Idle2", "Idle2");
class AnimatorController {
public:
    // A transition from this pseudo state applies in every state.
    static constexpr std::string_view kAnyState = "*";

    // The first state added is the default unless SetDefaultState names another. A second state
    // with a name already used is refused (logged).
    AnimatorController& AddState(AnimatorState state);
    AnimatorController& AddLoop(std::string name, int frameCount, float frameRate);
    AnimatorController& AddOnce(std::string name, int frameCount, float frameRate, std::string next = {});
    // When `trigger` is set while in `from`, go to `to`. Transitions of the state itself are tried
    // before those of kAnyState, each in the order added.
    AnimatorController& AddTransition(std::string from, std::string trigger, std::string to);
    AnimatorController& SetDefaultState(std::string name);

    const AnimatorState* FindState(std::string_view name) const;
    // Position of the state in states(), or -1.
    int IndexOf(std::string_view name) const;
    const std::string& defaultState() const { return mDefault; }
    // The state that `trigger` leads to from `from`, or null.
    const std::string* FindTransition(std::string_view from, std::string_view trigger) const;
    // Some transition listens to `trigger`.
    bool HasTrigger(std::string_view trigger) const;
    const std::vector<AnimatorState>& states() const { return mStates; }

    // Logs every transition or next state that names a state that does not exist; false if any.
    bool Validate() const;

private:
    struct Transition {
        std::string from, trigger, to;
    };
    std::vector<AnimatorState> mStates;
    std::vector<Transition> mTransitions;
    std::string mDefault;
};

}  // namespace engine
