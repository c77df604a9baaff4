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

    // The rules of a step, public so that tools predicting a shot follow them exactly.
    // Length of one step: the distance of a frame, never more than 0.9 of the ball's diameter.
    static float StepLength(float speed, float deltaTime, float ballSize);
    // Whether a swept touch of a field ball stops the ball: the step runs into it, the step also
    // touches the centre, or the centres are close. `diff` is (field ball − flying ball) after the move.
    static bool TouchCounts(engine::Vec3 move, engine::Vec3 diff, float ballSize, bool touchesCentre);
    // The first point of the path from `p0` along unit `n` at exactly one diameter from `hitPos`.
    static engine::Vec3 ContactPosition(engine::Vec3 p0, engine::Vec3 n, engine::Vec3 hitPos, float ballSize);

    void Start() override;
    void Update() override;

private:
    void ReleaseTail();

    IFlyBallEventDelegate* mEventDelegate = nullptr;
    // Set when the receiver is a scene object, so that a destroyed receiver is never called.
    std::shared_ptr<bool> mDelegateAlive;
};

}  // namespace game
