#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class Ball;
class IFlyBallEventDelegate;

// A fired ball: moves itself in a straight line each frame, finds what it touches with a swept circle
// and reports wall, ball and centre touches to its receiver. It never turns itself round and never
// destroys itself; the receiver does both.
class FlyBall : public engine::Behaviour {
public:
    static constexpr float FLY_SPEED = 15.0f;

    engine::Ptr<Ball> mBall;
    float mFlyTime = 0;
    int mHitWallCount = 0;
    // World units per second; z stays 0. Reversed by the receiver at walls; zero means stopped.
    engine::Vec3 mVelocity;
    float mBallSize = 1;
    std::string mLastHitWall;
    engine::Ptr<engine::GameObject> mTailEffect;

    // Places the ball at `from` and sends it towards `to` in the screen plane at FLY_SPEED.
    void StartFly(engine::Vec3 from, engine::Vec3 to, IFlyBallEventDelegate* eventDelegate);
    void SetDelegate(IFlyBallEventDelegate* eventDelegate);
    IFlyBallEventDelegate* eventDelegate() const;

    // One step of motion and touch detection.
    void UpdateMovement();

    void Start() override;
    void Update() override;

private:
    void ReleaseTail();

    IFlyBallEventDelegate* mEventDelegate = nullptr;
    // Set when the receiver is a scene object, so that a destroyed receiver is never called.
    std::shared_ptr<bool> mDelegateAlive;
};

}  // namespace game
