#pragma once
#include <string>

namespace engine {

// What an Animator drives: something that can show frame `index` of a named state (a sprite
// renderer swapping sprites, a panel moving through key poses). Implemented by a component on the
// animator's object, or handed to Animator::SetTarget.
class AnimatorTarget {
public:
    virtual ~AnimatorTarget() = default;
    // `index` lies in [0, frame count of the state).
    virtual void SetFrame(const std::string& state, int index) = 0;
};

}  // namespace engine
