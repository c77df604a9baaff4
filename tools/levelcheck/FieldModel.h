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
    float mass = 1;     // of the centre's body, with its inertia: how a shot's push turns it
    float inertia = 1;
    // The colliders of the turning body (centre piece and field balls): their area and their
    // second moment about the pin, which the body's inertia follows as balls come and go.
    double shapeArea = 0;
    double shapeMoment = 0;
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
    // Removed balls still falling out of the cluster: they may push it while the shot flies, so the
    // turn is less certain than the damped spin alone says.
    int fallingBalls = 0;
    int stars = 0;
    // Reaching the centre with a star wins, unless the three-star tip is still to be shown: then
    // the tip comes up instead and play goes on.
    bool tipBeforeWin = false;
    std::array<int, 3> starThresholds{};
    int initialBallCount = 0;   // the level's burstable balls at the start (the push rule)
    float rotateSpeedRatio = 1;  // the level's push on the cluster
    bool collisionAlert = false;  // a ball of the field shows its wall alert (the push is weaker)
    int queueCount = 0;      // colours in the shooter's queue, the one about to fire included
    int punishBallCount = 0;  // balls thrown in when a shot leaves the queue empty without a burst

    // Reads the running play scene; nothing when play is not running.
    static std::optional<FieldModel> Capture(const Lattice& lattice);
    // Reads a field directly, finding the walls by casting from its centre (Capture uses it too).
    static FieldModel FromField(const game::GameMap& map, const Lattice& lattice, engine::Vec2 launch);

    // Slot position in the world when the centre has turned to `angleDeg`.
    engine::Vec2 SlotWorld(const Lattice& lattice, int slot, float angleDeg) const;
    struct Turn {
        float angleDeg;
        float omegaRad;
    };
    // The centre's angle and turn after 0, 1, … count − 1 more frames, as its damped turn runs in
    // fixed steps.
    std::vector<Turn> TurnsAhead(int count) const;
    // The turn the play state's push adds when a shot along unit `dir` touches a ball at `at` and
    // leaves `ballsAfter` balls in the field; `added`, when given, is where the shot's own new ball
    // sits (world), which makes the body harder to turn and, within a wall's reach, softens the push.
    float PushTurn(engine::Vec2 at, engine::Vec2 dir, int ballsAfter, const engine::Vec2* added = nullptr) const;
    // Whether a ball at `slot` would touch a wall while the cluster turns.
    bool InWallZone(const Lattice& lattice, int slot, float margin = 0) const;
    // Whether a ball at `slot` touches a wall somewhere while the centre turns from `fromDeg` to
    // `toDeg`.
    bool TouchesWallOnArc(const Lattice& lattice, int slot, float fromDeg, float toDeg) const;
    // How far the centre still turns, in degrees, when its spin `omega` runs down by itself.
    float CoastDegrees(float omega) const;
    int ComboableCount() const;
    // The stars after a burst leaves `comboable` burstable balls.
    int StarsFor(int comboable) const;
};

}  // namespace levelcheck
