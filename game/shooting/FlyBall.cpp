/*
 * Moves a fired ball in capped steps and sorts out what each step touched. Update calls
 * UpdateMovement, which moves first, then sweeps a circle from the old position and corrects the
 * position when a wall or field ball was reached. Hits are handled in turn through the receiver,
 * which may change the velocity or destroy objects during a report. A zero mVelocity ends the
 * motion, and with it the reports.
 */
#include "game/shooting/FlyBall.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/field/Ball.h"
#include "game/shooting/IFlyBallEventDelegate.h"
#include "game/shooting/ShootingPhysics.h"
#include "game/ui/EffectCreator.h"

#if __has_include("engine/particles/ParticleSystem.h")
#include "engine/particles/ParticleSystem.h"
#define OV_FLYBALL_HAS_PARTICLES 1
#else
// Without the particle header the tail is still detached and destroyed, but its emitters are not
// stopped first.
#define OV_FLYBALL_HAS_PARTICLES 0
#endif

namespace game {

namespace {

constexpr float kMaxStepOfSize = 0.9f;
constexpr float kHeadOnShare = 0.45f;    // |move · diff| / size above this: the step runs into the ball
constexpr float kCloseShare = 0.75f;     // centres closer than this share of a diameter always touch
constexpr float kTailLinger = 0.5f;

// Drops z, so that aim and distances are measured in the screen plane.
engine::Vec3 Planar(engine::Vec3 v) { return {v.x, v.y, 0}; }

}  // namespace

void FlyBall::StartFly(engine::Vec3 from, engine::Vec3 to, IFlyBallEventDelegate* eventDelegate) {
    transform()->SetPosition(from);
    mVelocity = Planar(to - from).Normalized() * FLY_SPEED;
    SetDelegate(eventDelegate);
    // On its own layer at once, so that nothing cast in the frame it was fired sees it.
    gameObject()->SetLayer(ShootingPhysics::Layer("FlyBall"));
    ShootingPhysics::KeepFlyBallsOutOfContacts();
}

void FlyBall::SetDelegate(IFlyBallEventDelegate* eventDelegate) {
    mEventDelegate = eventDelegate;
    // The interface is not itself a scene object, hence the cross-cast; it gives null for a plain
    // receiver, which then has no alive flag.
    auto* obj = dynamic_cast<engine::Object*>(eventDelegate);
    mDelegateAlive = obj ? obj->AliveFlag() : nullptr;
}

IFlyBallEventDelegate* FlyBall::eventDelegate() const {
    // The flag is shared, so it can be read after the receiver is gone. A receiver without a flag
    // is returned unchecked and must outlive its use here.
    if (mDelegateAlive && !*mDelegateAlive) return nullptr;
    return mEventDelegate;
}

void FlyBall::Start() {
    mBall = GetComponent<Ball>();
    if (mBall) {
        if (auto* sr = mBall->SpriteRendererOf()) {
            const float width = sr->bounds().size().x;
            // A ball without a sprite keeps the unit size rather than a zero that would stall it.
            if (width > 0) mBallSize = width;
            else engine::Log::Warning("FlyBall:no sprite to measure, size stays " + std::to_string(mBallSize));
        }
    }
    // Covers a ball that was not launched through StartFly.
    gameObject()->SetLayer(ShootingPhysics::Layer("FlyBall"));
    mLastHitWall.clear();

    if (engine::GameObject* tail = EffectCreator::CreateEffect("BallTail")) {
        EffectCreator::ScaleEffectAccordingToScreenRatio(tail);
        tail->transform()->SetParent(transform(), false);
        tail->transform()->SetLocalPosition({0, 0, 0});
        mTailEffect = tail;
    }
}

void FlyBall::Update() {
    UpdateMovement();
    mFlyTime += engine::Time::DeltaTime();
}

void FlyBall::UpdateMovement() {
    if (mVelocity.x == 0 && mVelocity.y == 0) return;

    engine::Transform* t = transform();
    const engine::Vec3 p0 = t->position();
    const engine::Vec3 n = mVelocity.Normalized();
    // With size 1 and speed 15, a frame of 1/60 s moves 0.25; a frame of 0.1 s would move 1.5 and
    // is cut to 0.9.
    const float step = StepLength(mVelocity.Length(), engine::Time::DeltaTime(), mBallSize);
    const engine::Vec3 move = n * step;
    const float moveLength = move.Length();
    t->SetPosition(p0 + move);

    const uint32_t sweepMask = ShootingPhysics::Mask({"Wall", "Ball", "BallCenter"});
    const uint32_t wallMask = ShootingPhysics::Mask({"Wall"});
    const int wallLayer = ShootingPhysics::Layer("Wall");
    const int ballLayer = ShootingPhysics::Layer("Ball");
    const int centerLayer = ShootingPhysics::Layer("BallCenter");

    std::vector<ShootingPhysics::Hit> hits = ShootingPhysics::SphereCastAll(p0, 0.5f * mBallSize, move, moveLength, sweepMask);

    // The centre is judged last, and only once: a step that also touches a field ball attaches there.
    std::vector<ShootingPhysics::Hit> ordered;
    ordered.reserve(hits.size());
    // Points into hits, which must stay unchanged until the copy below is made.
    const ShootingPhysics::Hit* centreHit = nullptr;
    for (const auto& h : hits) {
        if (h.gameObject && h.gameObject->layer() == centerLayer) centreHit = &h;
        else ordered.push_back(h);
    }
    if (centreHit) ordered.push_back(*centreHit);
    const bool touchesCentre = centreHit != nullptr;

    for (const auto& hit : ordered) {
        engine::GameObject* obj = hit.gameObject.get();
        if (!obj) continue;  // gone with an earlier report of this step
        const int layer = obj->layer();

        if (layer == wallLayer) {
            // The wall last reported is ignored until another one is, so a ball leaving it is not
            // counted twice. Walls are told apart by name alone.
            if (obj->name() == mLastHitWall) continue;
            // The circle may touch the wall before its centre gets there; only the centre counts.
            auto ray = ShootingPhysics::Raycast(p0, mVelocity.Normalized(), moveLength, wallMask);
            // Not reached yet: mLastHitWall is untouched, so a later step can still report this
            // wall.
            if (!ray) continue;
            ++mHitWallCount;
            // Puts the centre on the wall, so that the flight after a reversal starts there and
            // not beyond it.
            t->SetPosition(ray->point);
            // Copied before the report, since the receiver may destroy the wall.
            const std::string wallName = obj->name();
            if (auto* receiver = eventDelegate()) receiver->OnFlyballHitWall(obj, mHitWallCount);
            mLastHitWall = wallName;
            continue;
        }

        if (layer == ballLayer) {
            const engine::Vec3 hitPos = obj->transform()->position();
            // Measured from the current position, which is the wall point if a wall was hit
            // earlier in this step.
            const engine::Vec3 diff = Planar(hitPos - t->position());
            if (!TouchCounts(move, diff, mBallSize, touchesCentre)) continue;  // a graze
            if (auto* other = obj->GetComponent<Ball>(); other && other->mIsFlyBall) continue;

            t->SetPosition(ContactPosition(p0, n, hitPos, mBallSize));
            // Stopped before the report, so the receiver finds the ball at rest; the direction
            // survives in n.
            mVelocity = {};
            if (auto* receiver = eventDelegate()) receiver->OnFlyBallHitBall(obj, n);
            ReleaseTail();
            break;
        }

        if (layer == centerLayer) {
            // The velocity is kept here, so the ball flies on until the receiver ends the shot.
            if (auto* receiver = eventDelegate()) receiver->OnFlyballHitCenter(obj, n);
            break;
        }
    }
}

float FlyBall::StepLength(float speed, float deltaTime, float ballSize) {
    return std::min(kMaxStepOfSize * ballSize, speed * deltaTime);
}

// With size 1 and steps of 0.25, a ball 0.8 straight ahead gives 0.2 and is not close enough;
// after the next step it is 0.55 away and counts as close.
bool FlyBall::TouchCounts(engine::Vec3 move, engine::Vec3 diff, float ballSize, bool touchesCentre) {
    return std::fabs(engine::Vec3::Dot(move, diff)) / ballSize > kHeadOnShare || touchesCentre ||
           kCloseShare * ballSize > diff.Length();
}

engine::Vec3 FlyBall::ContactPosition(engine::Vec3 p0, engine::Vec3 n, engine::Vec3 hitPos, float ballSize) {
    // Back along the path to the first point at exactly one diameter from the touched ball.
    const engine::Vec3 rel = Planar(hitPos - p0);
    // For size 1, p0 (0,0), n (0,1) and hitPos (0.6,2), along is 2 and perp 0.6; the cosine is
    // 0.8, so the ball stops at (0,1.2), exactly 1 away.
    const float along = engine::Vec3::Dot(n, rel);
    const float perp = (rel - n * along).Length();
    // A path passing more than a diameter away would make asin return NaN; clamped, the result is
    // the path's nearest point.
    const float sine = std::clamp(perp / ballSize, -1.0f, 1.0f);
    return p0 + n * (along - ballSize * std::cos(std::asin(sine)));
}

void FlyBall::ReleaseTail() {
    engine::GameObject* tail = mTailEffect.get();
    if (!tail) return;
    // Detached first, so that the tail does not go with the ball when the receiver destroys it.
    tail->transform()->SetParent(nullptr, true);
#if OV_FLYBALL_HAS_PARTICLES
    for (auto* ps : tail->GetComponentsInChildren<engine::ParticleSystem>(true))
        ps->Stop(false, engine::ParticleSystem::StopBehavior::StopEmitting);
#endif
    engine::Object::Destroy(tail, kTailLinger);
    // Makes a second call do nothing.
    mTailEffect = nullptr;
}

}  // namespace game
