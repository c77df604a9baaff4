/*
 * Fits four wall bodies to the camera's view. Start hides their drawables and, after a short
 * delay, SetupWallPos moves each wall along one axis only: the sides in x, the top and bottom in
 * y. The bottom wall may then be raised to the launcher, and BottomEdgeY and InLauncherZone read
 * its current position, so their answers change once the setup has run. Walls that are not set are
 * skipped.
 */
#include "game/shooting/Walls.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "game/shooting/ShootingPhysics.h"

#if __has_include("engine/ui/RectTransform.h")
#include "engine/ui/RectTransform.h"
#define OV_WALLS_HAS_UI 1
#else
#define OV_WALLS_HAS_UI 0
#endif

namespace game {

namespace {

void HideRenderers(engine::GameObject* wall) {
    if (!wall) return;
    for (auto* d : wall->GetComponents<engine::Drawable>()) d->SetEnabled(false);
}

void SetX(engine::GameObject* wall, float x) {
    if (!wall) return;
    engine::Vec3 p = wall->transform()->position();
    p.x = x;
    wall->transform()->SetPosition(p);
}

void SetY(engine::GameObject* wall, float y) {
    if (!wall) return;
    engine::Vec3 p = wall->transform()->position();
    p.y = y;
    wall->transform()->SetPosition(p);
}

// Viewport height of the upper panel's lower edge, or nothing when the panel cannot be measured.
std::optional<float> PanelBottomViewportY(engine::GameObject* panel, engine::GameObject* canvas) {
#if OV_WALLS_HAS_UI
    // Works for a panel anchored to the canvas's top edge with its pivot in the middle. With a
    // canvas 960 high, a panel 100 high and an anchored y of -50, c is 0 and h - c is 100, the
    // distance from the top of the screen to the panel's lower edge; the result is 1 - 100/960,
    // about 0.896.
    auto* panelRect = engine::RectTransform::Of(panel);
    auto* canvasRect = engine::RectTransform::Of(canvas);
    if (!panelRect || !canvasRect) return std::nullopt;
    const float canvasHeight = canvasRect->size().y;
    // Written as a negation so that NaN is turned away along with zero and negative heights.
    if (!(canvasHeight > 0)) return std::nullopt;
    const float h = panelRect->rect().h;
    const float c = 0.5f * h + panelRect->anchoredPosition().y;
    return 1.0f - (h - c) / canvasHeight;
#else
    (void)panel;
    (void)canvas;
    return std::nullopt;
#endif
}

}  // namespace

void Walls::Start() {
    HideRenderers(m_LeftWall);
    HideRenderers(m_RightWall);
    HideRenderers(m_TopWall);
    HideRenderers(m_BottomWall);
    // Until the delay has passed, the walls stand where the scene or CreateWallBodies put them.
    Invoke("SetupWallPos", [this] { SetupWallPos(); }, kSetupDelay);
}

void Walls::SetupWallPos() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        engine::Log::Warning("Walls:no main camera, walls left where they are");
        return;
    }
    // Opposite corners of the view: the lower left gives the left and bottom edges, the upper
    // right gives the right one.
    const engine::Vec3 bl = cam->ViewportToWorldPoint({0, 0, 0});
    const engine::Vec3 tr = cam->ViewportToWorldPoint({1, 1, 0});
    SetX(m_LeftWall, bl.x);
    SetY(m_BottomWall, bl.y);
    SetX(m_RightWall, tr.x);
    if (m_Launcher && m_BottomWall) {
        // The launcher is the play area's floor: the upper face sits just under the launch point, so
        // a cluster ball that reaches down into the waiting ball's place touches it.
        const float face = m_Launcher->transform()->position().y - kLauncherGap;
        // The position is the body's centre, so half the thickness is taken off the face. A launch
        // point at y -3.7 gives a face at -3.75 and a centre at -3.85. The maximum keeps the wall
        // from sinking below the screen's bottom edge when the launcher is very low.
        SetY(m_BottomWall, std::max(bl.y, face - 0.5f * kWallThickness));
    }

    if (auto v = PanelBottomViewportY(m_UIUpPanel, m_UIPanelCanvas))
        SetY(m_TopWall, cam->ViewportToWorldPoint({0, *v, 0}).y);
    else
        engine::Log::Warning("Walls:no upper panel to measure, top wall left where it is");
}

float Walls::BottomEdgeY() const {
    // Without a bottom wall the edge lies far below any playing position. The face is worked out
    // from kWallThickness, so a wall of another thickness would give a wrong edge.
    return m_BottomWall ? m_BottomWall->transform()->position().y + 0.5f * kWallThickness : -1e9f;
}

bool Walls::InLauncherZone(engine::Vec3 pos, float radius) const {
    // Adding the gap back brings the limit up to the launch point's own height: with the face at
    // -3.75 the limit is -3.7, so a ball of radius 0.3 at y -3.45 is in the zone.
    return m_BottomWall && pos.y - radius <= BottomEdgeY() + kLauncherGap;
}

engine::GameObject* Walls::CreateWallBody(const char* name, engine::Vec3 position, engine::Vec2 size,
                                          engine::Transform* parent) {
    engine::GameObject* wall = engine::GameObject::Create(name, parent);
    wall->SetTag("Wall");
    wall->SetLayer(ShootingPhysics::Layer("Wall"));
    wall->transform()->SetPosition(position);
    ShootingPhysics::AddStaticBox(wall, size);
    return wall;
}

void Walls::CreateWallBodies(engine::Transform* parent) {
    // Centred on the reference screen's edges; SetupWallPos moves them to the real ones.
    const float halfW = 3.2f, halfH = 4.8f;
    // The length is far more than the reference screen's, so neighbouring walls cross at the
    // corners and still do after SetupWallPos shifts them.
    const engine::Vec2 upright{kWallThickness, kWallLength}, flat{kWallLength, kWallThickness};
    m_LeftWall = CreateWallBody("LeftWall", {-halfW, 0, 0}, upright, parent);
    m_RightWall = CreateWallBody("RightWall", {halfW, 0, 0}, upright, parent);
    m_TopWall = CreateWallBody("TopWall", {0, halfH, 0}, flat, parent);
    m_BottomWall = CreateWallBody("BottomWall", {0, -halfH, 0}, flat, parent);
}

}  // namespace game
