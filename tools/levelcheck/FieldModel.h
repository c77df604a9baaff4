#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/field/BallTypes.h"

namespace engine {
class GameObject;
}
namespace game {
class GameMap;
}

namespace levelcheck {

class Lattice;

// A copy of what a shot depends on, read from the live play scene at decision time: the balls by
// slot, the centre's pose and turn, the walls, the launch point and the star thresholds. Predictions
// run on this copy and never touch the scene.
struct FieldModel {
    struct Cell {
        bool present = false;
        game::EBallType type = game::EBallType::Color;
        game::EColorType color = game::EColorType::Rand;
    };
    // A wall's inner surface: the ball's centre turns back on the line `coord` along `axis`
    // (0: x = coord, 1: y = coord); `inward` is +1 when the play area lies on the greater side.
    struct Wall {
        std::string name;  // the wall object's name; it decides how the ball turns back
        int axis = 0;
        float coord = 0;
        float inward = 1;
    };

    const game::GameMap* map = nullptr;  // the live field, for its slot lookup
    engine::Vec2 centre;
    float rotationDeg = 0;
    float scale = 1;
    float omegaRad = 0;  // counter-clockwise
    float angularDamping = 0;
    int64_t frame = 0;  // frames stepped since the engine started
    float frameDt = 1.0f / 60.0f;
    float fixedDt = 0.02f;

    float flyBallSize = 0.4f;   // diameter of a flying ball, world units
    float ballRadius = 0.2f;    // collider radius of a field ball, world units
    float centreRadius = 0.6f;  // collider radius of the centre piece
    std::vector<Wall> walls;
    float wallReach = 1e9f;  // smallest distance from the centre to a wall surface
    engine::Vec2 launch;

    std::vector<Cell> cells;   // by lattice slot
    std::vector<int> present;  // occupied slots
    float outerRadius = 0;     // farthest occupied slot from the centre, world units
    int stars = 0;
    std::array<int, 3> starThresholds{};

    // Reads the running play scene; nothing when play is not running.
    static std::optional<FieldModel> Capture(const Lattice& lattice);
    // Reads a field directly, finding the walls by casting from its centre (Capture uses it too).
    static FieldModel FromField(const game::GameMap& map, const Lattice& lattice, engine::Vec2 launch);

    // Slot position in the world when the centre has turned to `angleDeg`.
    engine::Vec2 SlotWorld(const Lattice& lattice, int slot, float angleDeg) const;
    // The centre's angle after 0, 1, … count − 1 more frames, as its damped turn runs in fixed steps.
    std::vector<float> AnglesAhead(int count) const;
    // Whether a ball at `slot` would touch a wall while the cluster turns.
    bool InWallZone(const Lattice& lattice, int slot, float margin = 0) const;
    int ComboableCount() const;
    // The stars after a burst leaves `comboable` burstable balls.
    int StarsFor(int comboable) const;
};

}  // namespace levelcheck
