#pragma once
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

class Shooter;

// Where the shooter's parts go, in world units on the 6.4 × 9.6 reference screen.
struct ShooterLayout {
    engine::Vec3 launchPoint{0, -3.7f, 0};
    int slotCount = 3;  // the launch slot and the waiting slots in the tray
    engine::Vec3 firstTraySlot{1.4f, -4.28f, 0};
    float traySpacing = 0.34f;
    float trayScale = 0.8f;      // scale of the first waiting slot
    float trayScaleStep = 0.05f; // each later one is this much smaller
    float lineWidth = 0.08f;
};

// Builds the shooter's object tree for the game scene: the launcher (first child, turns with the
// aim), the laser decoration, the tray with the waiting slots, the slots that show the queue, the
// hidden temporary ball and the aiming line with its end marker, all wired into the Shooter's fields.
class ShooterBuilder {
public:
    static Shooter* Build(engine::Transform* parent, const ShooterLayout& layout = {});
};

}  // namespace game
