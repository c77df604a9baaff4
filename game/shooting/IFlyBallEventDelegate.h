#pragma once
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {

// Receiver of a flying ball's touches. The ball only reports; the receiver decides what a touch means
// (reverse at a wall, attach to the field, end the shot) and destroys the ball when the shot is over.
class IFlyBallEventDelegate {
public:
    virtual ~IFlyBallEventDelegate() = default;

    // The ball touched the field ball `hitBall` and has stopped against it; flyDir is the unit
    // direction of its last step.
    virtual void OnFlyBallHitBall(engine::GameObject* hitBall, engine::Vec3 flyDir) = 0;
    // The ball's centre reached the wall `hitWall`; count is the number of wall touches of this shot,
    // this one included.
    virtual void OnFlyballHitWall(engine::GameObject* hitWall, int count) = 0;
    // The ball reached the centre piece; flyDir as above.
    virtual void OnFlyballHitCenter(engine::GameObject* center, engine::Vec3 flyDir) = 0;
};

}  // namespace game
