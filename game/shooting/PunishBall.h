#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class Ball;

// A ball thrown into the field when the queue runs out. It flies straight, never rebounds, and stops at
// the first field ball or the centre it touches, or after a long way; then it reports to the play
// state's handler, which attaches or discards it.
class PunishBall : public engine::Behaviour {
public:
    // (this ball, the touched field ball or centre object, or null when the travel limit was reached)
    using CollisionAction = std::function<void(PunishBall*, engine::GameObject*)>;

    static constexpr float kSpeed = 10.0f;
    static constexpr float kMaxTravel = 50.0f;

    engine::Ptr<Ball> mBall;
    engine::Vec3 mVelocity;
    engine::Vec3 mFromPos;
    CollisionAction mCollisionAction;
    float mBallSize = 1;

    void StartFly(engine::Vec3 fromPos, engine::Vec3 flyDir, Ball* ball, CollisionAction collisionAction);

    void Start() override;
    void Update() override;

private:
    void Report(engine::GameObject* hit);
};

}  // namespace game
