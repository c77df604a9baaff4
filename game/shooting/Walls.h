#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The four invisible wall bodies along the screen edges. The top wall sits under the upper panel of
// the interface, so a ball turns back where the panel starts; the bottom wall, given the launcher,
// rises to just under the launch point, so a cluster that grows onto the launcher meets it.
class Walls : public engine::Behaviour {
public:
    // Scene-editor fields. Wall objects are on layer "Wall", tagged "Wall", and named with "left",
    // "right", "top" or "bottom".
    engine::Ptr<engine::GameObject> m_LeftWall;
    engine::Ptr<engine::GameObject> m_RightWall;
    engine::Ptr<engine::GameObject> m_TopWall;
    engine::Ptr<engine::GameObject> m_BottomWall;
    engine::Ptr<engine::GameObject> m_UIUpPanel;      // a rect in the canvas below
    engine::Ptr<engine::GameObject> m_UIPanelCanvas;  // the interface canvas
    engine::Ptr<engine::GameObject> m_Launcher;       // where shots start; none: the screen's bottom edge

    static constexpr float kSetupDelay = 0.1f;
    // Thickness of the bodies made by CreateWallBodies; their length covers any screen shape.
    static constexpr float kWallThickness = 0.2f;
    static constexpr float kWallLength = 40.0f;
    // Between the launch point and the bottom wall.
    static constexpr float kLauncherGap = 0.05f;

    // Places the walls for the current screen.
    void SetupWallPos();

    // The upper face of the bottom wall, and whether a ball of `radius` at `pos` reaches it: the
    // cluster has grown onto the launcher.
    float BottomEdgeY() const;
    bool InLauncherZone(engine::Vec3 pos, float radius) const;

    // Makes the four wall bodies ("LeftWall", "RightWall", "TopWall", "BottomWall") under `parent`
    // on the 6.4 × 9.6 reference screen and sets the four fields.
    void CreateWallBodies(engine::Transform* parent);
    static engine::GameObject* CreateWallBody(const char* name, engine::Vec3 position, engine::Vec2 size,
                                              engine::Transform* parent);

    void Start() override;
};

}  // namespace game
