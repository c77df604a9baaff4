/*
 * Moves a ball in a straight line and sweeps the stretch covered in each frame for field balls and
 * the centre. StartFly supplies the velocity and the handler; until then Update does nothing. A
 * touch or the travel limit clears the velocity and then reports, which ends the flight.
 */
#include "game/shooting/PunishBall.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/field/Ball.h"
#include "game/field/GameMap.h"
#include "game/shooting/ShootingPhysics.h"
#include "game/ui/UIAdapter.h"

namespace game {

namespace {

constexpr float kHeadOnDot = 0.25f;    // |move · diff| above this: the step runs into the ball
constexpr float kCloseShare = 0.88f;   // centres closer than this share of the size always touch

engine::Vec3 Planar(engine::Vec3 v) { return {v.x, v.y, 0}; }

}  // namespace

void PunishBall::StartFly(engine::Vec3 fromPos, engine::Vec3 flyDir, Ball* ball, CollisionAction collisionAction) {
    transform()->SetPosition(fromPos);
    mBall = ball;
    mFromPos = fromPos;
    mVelocity = Planar(flyDir).Normalized() * kSpeed;
    mCollisionAction = std::move(collisionAction);
    ShootingPhysics::KeepFlyBallsOutOfContacts();
}

void PunishBall::Start() {
    if (auto* sr = GetComponent<engine::SpriteRenderer>()) {
        // A zero width keeps the default size of 1, so the closeness test in Update still has a
        // size to compare with.
        const float width = sr->bounds().size().x;
        if (width > 0) mBallSize = width;
    }
}

void PunishBall::Report(engine::GameObject* hit) {
    // A copy: the handler destroys this ball, and may replace the callback while it runs.
    CollisionAction action = mCollisionAction;
    if (action) action(this, hit);
}

void PunishBall::Update() {
    if (!mBall || (mVelocity.x == 0 && mVelocity.y == 0)) return;

    engine::Transform* t = transform();
    const engine::Vec3 p0 = t->position();
    const engine::Vec3 move = mVelocity * engine::Time::DeltaTime();
    const float moveLength = move.Length();
    t->SetPosition(p0 + move);

    const float d = GameMap::BallDiameter() * UIAdapter::ScaleRatio();
    const uint32_t mask = ShootingPhysics::Mask({"Ball", "BallCenter"});
    const int ballLayer = ShootingPhysics::Layer("Ball");
    const int centerLayer = ShootingPhysics::Layer("BallCenter");

    bool reported = false;
    // The sweep starts at the old position although the ball has already moved, so a ball lying
    // between the two positions is not skipped.
    for (const auto& hit : ShootingPhysics::SphereCastAll(p0, 0.5f * d, move, moveLength, mask)) {
        engine::GameObject* obj = hit.gameObject.get();
        if (!obj) continue;
        const int layer = obj->layer();
        if (layer == ballLayer) {
            const engine::Vec3 hitPos = obj->transform()->position();
            const engine::Vec3 diff = Planar(hitPos - t->position());
            // Neither vector is normalised, so the product grows with the step. At 0.05 s the step
            // is 0.5 long, and a centre 0.9 straight ahead of the new position gives 0.45, which
            // counts.
            const bool counts =
                std::fabs(engine::Vec3::Dot(move, diff)) > kHeadOnDot || kCloseShare * mBallSize > diff.Length();
            if (!counts) continue;
            if (mCollisionAction) {
                const engine::Vec3 n = mVelocity.Normalized();
                const engine::Vec3 rel = Planar(hitPos - p0);
                const float along = engine::Vec3::Dot(n, rel);
                const float perp = (rel - n * along).Length();
                const float sine = d > 0 ? std::clamp(perp / d, -1.0f, 1.0f) : 1.0f;
                // Puts the ball back on its path where the two centres are d apart. With d = 1,
                // along = 2 and perp = 0.6 the cosine is 0.8, so it stops 1.2 from p0, and 0.8 and
                // 0.6 make a distance of 1.
                t->SetPosition(p0 + n * (along - d * std::cos(std::asin(sine))));
                // Cleared before the report, so the guard at the top of Update stops any later
                // frame from reporting again.
                mVelocity = {};
                reported = true;
                Report(obj);
            }
            break;
        }
        if (layer == centerLayer) {
            if (mCollisionAction) {
                mVelocity = {};
                reported = true;
                Report(obj);
            }
            break;
        }
    }

    // One report per ball: a touch on the last stretch ends it without a second, empty report.
    if (!reported && Planar(t->position() - mFromPos).Length() >= kMaxTravel) {
        mVelocity = {};
        Report(nullptr);
    }
}

}  // namespace game
