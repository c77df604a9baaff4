/*
 * Scrolls the level map vertically by dragging, lets it glide on after release and can centre a
 * level's icon. Start measures how far the icon and background roots may travel, and later
 * movement is clamped to those limits. The icon root leads: after it moves, UpdateBgPos places the
 * background at the same fraction of its own range. Update turns the pointer state into press,
 * drag and release, and drags tell Menu_Level to ignore the icon click they would otherwise cause.
 */
#include "game/levelmap/LevelScroller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/flow/GlobalData.h"
#include "game/levelmap/LevelIcon.h"
#include "game/levelmap/Menu_Level.h"
#include "game/ui/H.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

// A world point in the local space of `parent` (world space when there is none).
Vec3 LocalIn(engine::Transform* parent, Vec3 world) { return parent ? parent->InverseTransformPoint(world) : world; }

// A missing edge counts as lying at 0.
float LocalY(engine::Transform* t) { return t ? t->localPosition().y : 0.0f; }

}  // namespace

void LevelScroller::Start() {
    if (IsMobilePlatform()) mScrollRatio *= 0.5f;
    engine::Transform* iconRoot = m_LevelIconRoot.get();
    engine::Transform* bgRoot = m_LevelBgRoot.get();
    if (!iconRoot || !bgRoot) {
        engine::Log::Error("LevelScroller: the icon and background roots must be set");
        SetEnabled(false);
        return;
    }
    engine::Transform* parent = iconRoot->parent();
    // The edges stay where the content's ends are now while the roots move.
    for (engine::Transform* edge : {m_IconUpEdge.get(), m_IconDownEdge.get(), m_BgUpEdge.get(), m_BgDownEdge.get()})
        if (edge) edge->SetParent(edge->parent() ? edge->parent()->parent() : nullptr, true);

    engine::Camera* cam = engine::Camera::main();
    // The ratio is for the reference screen, where a pixel is a hundredth of a unit; elsewhere pixels
    // are turned into the roots' own units, so that the map stays under the pointer at any screen
    // size and however the map is scaled to the screen's shape.
    const float worldPerPixel = cam ? (cam->ScreenToWorldPoint({0, 100, 0}).y - cam->ScreenToWorldPoint({0, 0, 0}).y) / 100.0f
                                    : kReferenceWorldPerPixel;
    const float parentScale = parent ? parent->lossyScale().y : 1.0f;
    // With 0.02 world units per pixel, a reference of 0.01 and a parent scale of 2, the factor is
    // 0.02 / 0.01 / 2 = 1. A degenerate camera or scale falls back to 1 rather than dividing by
    // zero.
    mScreenScale = worldPerPixel > 0 && parentScale > 0 ? worldPerPixel / kReferenceWorldPerPixel / parentScale : 1.0f;
    const Vec3 top = cam ? cam->ViewportToWorldPoint({0, 1, 0}) : Vec3{0, 4.8f, 0};
    const Vec3 bottom = cam ? cam->ViewportToWorldPoint({0, 0, 0}) : Vec3{0, -4.8f, 0};
    // Placing an object under the icon root's parent converts a screen edge to that parent's local
    // space, the space in which the root positions and limits are expressed.
    auto marker = [parent](const char* name, Vec3 world) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        go->transform()->SetPosition(world);
        return go->transform()->localPosition().y;
    };
    const float screenTop = marker("screenUpEdgeObj", top);
    const float screenBottom = marker("screenDownEdgeObj", bottom);

    const float iconY = iconRoot->localPosition().y;
    // The highest position puts the content's lower end on the screen's lower edge. With the root
    // at 0, the end at -5 and the screen edge at -4.8, it is 0.2.
    m_LevelIconRoot_MaxY = iconY + (screenBottom - LocalY(m_IconDownEdge.get()));
    // The lowest position puts the upper end on the screen's upper edge: an end at 20 and an edge
    // at 4.8 give -15.2.
    m_LevelIconRoot_MinY = iconY + (screenTop - LocalY(m_IconUpEdge.get()));
    const float bgY = bgRoot->localPosition().y;
    m_LevelBgRoot_MaxY = bgY + (screenBottom - LocalY(m_BgDownEdge.get()));
    m_LevelBgRoot_MinY = bgY + (screenTop - LocalY(m_BgUpEdge.get()));
    // Content shorter than the screen rests at its lower end.
    m_LevelIconRoot_MinY = std::min(m_LevelIconRoot_MinY, m_LevelIconRoot_MaxY);
    // Also keeps the limits in order, which std::clamp requires.
    m_LevelBgRoot_MinY = std::min(m_LevelBgRoot_MinY, m_LevelBgRoot_MaxY);
    // Needs the finished limits: it pulls the starting position into range and aligns the
    // background.
    SetIconRootY(iconY);
}

void LevelScroller::SetIconRootY(float y) {
    engine::Transform* root = m_LevelIconRoot.get();
    if (!root) return;
    Vec3 p = root->localPosition();
    p.y = std::clamp(y, m_LevelIconRoot_MinY, m_LevelIconRoot_MaxY);
    root->SetLocalPosition(p);
    UpdateBgPos();
}

void LevelScroller::UpdateBgPos() {
    engine::Transform* icon = m_LevelIconRoot.get();
    engine::Transform* bg = m_LevelBgRoot.get();
    if (!icon || !bg) return;
    const float span = m_LevelIconRoot_MaxY - m_LevelIconRoot_MinY;
    // For an icon range of -15.2 to 0.2, position -7.5 is halfway, so a background range of -5 to
    // 0 gives -2.5. With no range to travel, the background rests at its upper limit.
    const float t = span > 0 ? (icon->localPosition().y - m_LevelIconRoot_MinY) / span : 1.0f;
    Vec3 p = bg->localPosition();
    p.y = std::clamp(m_LevelBgRoot_MinY + (m_LevelBgRoot_MaxY - m_LevelBgRoot_MinY) * t, m_LevelBgRoot_MinY,
                     m_LevelBgRoot_MaxY);
    bg->SetLocalPosition(p);
}

void LevelScroller::Update() {
    if (!m_LevelIconRoot) return;
    const Vec2 q = engine::Input::PointerPosition();
    // A press that begins on a UI element starts no drag, but a drag already begun continues
    // across one.
    if (!mIsMouseDown && engine::Input::PointerDown() && !H::IsPointerOverUIObject()) {
        OnPress(q);
    } else if (mIsMouseDown && !engine::Input::PointerHeld()) {
        OnRelease(q);
    } else if (mIsMouseDown) {
        OnDrag(q);
    }
    // Runs in the release frame too, so the glide follows the drag without a pause.
    if (!mIsMouseDown && mMoveSpeed != 0) {
        const float f = IsMobilePlatform() ? 0.3f : 1.0f;
        SetIconRootY(m_LevelIconRoot->localPosition().y + mMoveSpeed * mScreenScale * engine::Time::DeltaTime() * f);
        mMoveSpeed *= kInertiaDecay;
        // Repeated decay alone would approach zero without a clean stop.
        if (std::fabs(mMoveSpeed) < kMinSpeed) mMoveSpeed = 0;
    }
}

void LevelScroller::OnPress(Vec2 q) {
    mIsMouseDown = true;
    mMouseDownPos = mMouseOldPos = q;
    // Touching the map stops a glide that is still running.
    mMoveSpeed = 0;
    mLevelIconRoot_MouseDownPos = m_LevelIconRoot->localPosition();
    if (m_LevelBgRoot) mLevelBgRoot_MouseDownPos = m_LevelBgRoot->localPosition();
}

void LevelScroller::OnDrag(Vec2 q) {
    // Measured from the press, not added up frame by frame, so the map returns to its place when
    // the pointer does, even after being held at a limit.
    const float dy = (q.y - mMouseDownPos.y) * mScrollRatio * mScreenScale;
    Vec3 p = mLevelIconRoot_MouseDownPos;
    p.y = std::clamp(p.y + dy, m_LevelIconRoot_MinY, m_LevelIconRoot_MaxY);
    m_LevelIconRoot->SetLocalPosition(p);
    UpdateBgPos();
    // The speed comes from the latest frame's movement; a pointer held still before release gives
    // 0 and no glide.
    mMoveSpeed = (q.y - mMouseOldPos.y) * 2.0f;
    mMouseOldPos = q;
    if (std::fabs(q.y - mMouseDownPos.y) > kDragThreshold) Menu_Level::IgnoreNextIconClick();
}

void LevelScroller::OnRelease(Vec2 q) {
    mIsMouseDown = false;
    // An icon under the release has already heard it and swallowed the click; a drag that ended
    // elsewhere must not leave the swallow pending for the next tap.
    if (std::fabs(q.y - mMouseDownPos.y) > kDragThreshold) Menu_Level::CancelIgnoreNextIconClick();
}

void LevelScroller::AutoScrollToCurLevel() { AutoScrollToLevel(GlobalData::sCurPassedLevel); }

void LevelScroller::AutoScrollToLevel(int toLevel) {
    engine::Log::Info("Scroll to level:" + std::to_string(toLevel));
    engine::Transform* root = m_LevelIconRoot.get();
    if (toLevel <= 0 || !root) return;
    const int perRoute = LevelIcon::kLevelsPerRoute;
    // Centres the icon after toLevel, which suits a caller passing the last passed level: 13 leads
    // to "Route_2" and "Level_4", level 14, and 10 leads to "Route_2" and "Level_1", level 11.
    engine::Transform* route = root->Find("Route_" + std::to_string(toLevel / perRoute + 1));
    engine::Transform* icon = route ? route->Find("Level_" + std::to_string(toLevel % perRoute + 1)) : nullptr;
    engine::Camera* cam = engine::Camera::main();
    if (!icon || !cam) return;
    engine::Transform* parent = root->parent();
    const Vec3 centre = cam->ScreenToWorldPoint(
        {static_cast<float>(engine::Screen::width() / 2), static_cast<float>(engine::Screen::height() / 2), 1});
    // Both points are taken into the space of the root's own position, so their difference can be
    // added to it. Near the ends of the map the clamp wins and the icon stays off centre.
    const float offset = LocalIn(parent, centre).y - LocalIn(parent, icon->position()).y;
    SetIconRootY(root->localPosition().y + offset);
}

}  // namespace game
