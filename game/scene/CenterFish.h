#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// A fish trapped in the centre piece: it idles in its place, waits on a star mark before joining the
// centre, and swims out to a result star on a win.
class CenterFish : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    // Scene-editor values.
    engine::Ptr<engine::Animator> m_Animatior;
    std::vector<engine::Ptr<engine::GameObject>> m_ObjsForSwim;
    std::vector<engine::Ptr<engine::GameObject>> m_ObjsForStayInCenter;

    int mIndex = 0;
    bool mIsSwiming = false;
    bool IsSwiming() const { return mIsSwiming; }

    // Shows the swimming look, waits `delay` seconds on the spot, then reports.
    void ToMapCenter(engine::Transform* destTrans, float delay, Action finishAction);
    // Swims along a curve to destTrans after `delay` seconds, growing or shrinking towards its scale.
    void MoveTo(engine::Transform* destTrans, float delay, Action finishAction);
    // Back to the look of a fish staying in the centre.
    void StopSwim();
    void SpecialIdle();

    void Start() override;

private:
    void ShowSwimParts(bool swimming);
    void ScheduleSpecialIdle();
    engine::Routine SwimTo(engine::Ptr<engine::Transform> dest, float delay, Action finishAction);
};

}  // namespace game
