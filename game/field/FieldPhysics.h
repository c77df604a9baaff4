#pragma once
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {

// Every physics call of the field lives here: the bodies of the ball and centre templates and the
// fall of a removed ball.
class FieldPhysics {
public:
    // A field ball: a circle on layer "Ball" with a kinematic body, so that under the centre's body
    // it is one of its fixtures.
    static void AddBallBody(engine::GameObject* ball, float radius);
    // The centre: a circle on layer "BallCenter" with a dynamic body pinned at its position, no
    // gravity, that can only turn. Its inertia follows the balls it carries, times `inertiaScale`.
    static void AddCenterBody(engine::GameObject* center, float radius, float angularDrag, float inertiaScale);
    // A removed ball breaks away: own dynamic body under gravity, no turning, touching nothing, one
    // push of `force` along `direction` over one physics step.
    static void StartFall(engine::GameObject* ball, engine::Vec2 direction, float force);
    // Sets the mass of the centre's body (the play code follows the ball count).
    static void SetBodyMass(engine::GameObject* obj, float mass);
};

}  // namespace game
