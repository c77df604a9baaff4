#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

// Scrolls the level map up and down under the pointer, keeps it gliding after a flick, and moves the
// background with it at its own pace. The content never goes past its ends.
class LevelScroller : public engine::Behaviour {
public:
    // Pointer travel beyond which a touch is a drag, not a tap on an icon.
    static constexpr float kDragThreshold = 10.0f;
    static constexpr float kInertiaDecay = 0.9f;
    static constexpr float kMinSpeed = 0.1f;
    static constexpr float kReferenceWorldPerPixel = 0.01f;

    // Scene-editor fields.
    engine::Ptr<engine::Transform> m_LevelIconRoot, m_IconUpEdge, m_IconDownEdge;
    engine::Ptr<engine::Transform> m_LevelBgRoot, m_BgUpEdge, m_BgDownEdge;

    float m_LevelIconRoot_MinY = 0, m_LevelIconRoot_MaxY = 0;
    float m_LevelBgRoot_MinY = 0, m_LevelBgRoot_MaxY = 0;
    engine::Vec2 mMouseDownPos, mMouseOldPos;
    bool mIsMouseDown = false;
    float mMoveSpeed = 0;
    // World units per pointer pixel at the reference screen height.
    float mScrollRatio = 0.01f;
    engine::Vec3 mLevelIconRoot_MouseDownPos, mLevelBgRoot_MouseDownPos;

    static bool IsMobilePlatform() { return false; }

    // Centres the icon of the level after the highest passed one.
    void AutoScrollToCurLevel();
    // Centres the icon of level toLevel + 1, as far as the ends allow.
    void AutoScrollToLevel(int toLevel);
    // The background's place for the icon root's place.
    void UpdateBgPos();

    void Start() override;
    void Update() override;

private:
    void SetIconRootY(float y);
    void OnPress(engine::Vec2 q);
    void OnDrag(engine::Vec2 q);
    void OnRelease(engine::Vec2 q);
    float mScreenScale = 1.0f;  // root units per pointer pixel, against the reference screen's
};

}  // namespace game
