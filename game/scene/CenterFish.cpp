/*
 * Animates a fish that idles with random special moves and can swim to a target along a curve.
 * MoveTo and ToMapCenter cancel the idle chain, show the swim parts and raise mIsSwiming, which
 * falls again just before the finish callback. Neither brings back the resting look: that takes a
 * call to StopSwim, which also restarts the idle chain.
 */
#include "game/scene/CenterFish.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr const char* kSpecialIdle = "SpecialIdle";
constexpr float kStartSpeed = 2.0f;
constexpr float kMaxSpeed = 5.0f;
constexpr float kArrivalDistance = 0.5f;

Vec2 Turned(Vec2 v, float degrees) {
    float r = degrees * engine::kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Unsigned angle in degrees between the x axis and v.
float AngleFromX(Vec2 v) {
    float len = v.Length();
    // A vector of almost no length has no direction; returning 0 avoids a division by zero.
    if (len < 1e-6f) return 0.0f;
    return std::acos(std::clamp(v.x / len, -1.0f, 1.0f)) * engine::kRad2Deg;
}

Vec2 Flat(Vec3 v) { return {v.x, v.y}; }

}  // namespace

void CenterFish::Start() { ScheduleSpecialIdle(); }

void CenterFish::ScheduleSpecialIdle() {
    // The wait is between 6 and 15 seconds. The name is the key by which the move methods cancel
    // it.
    Invoke(kSpecialIdle, [this] { SpecialIdle(); }, 5.0f + engine::Random::Range(1.0f, 10.0f));
}

void CenterFish::SpecialIdle() {
    int r = engine::Random::Range(0, 100);
    if (engine::Animator* anim = m_Animatior.get()) anim->SetTrigger(r <= 50 ? "Idle3" : "Idle2");
    ScheduleSpecialIdle();
}

void CenterFish::ShowSwimParts(bool swimming) {
    for (auto& p : m_ObjsForSwim)
        if (engine::GameObject* go = p.get()) go->SetActive(swimming);
    for (auto& p : m_ObjsForStayInCenter)
        if (engine::GameObject* go = p.get()) go->SetActive(!swimming);
}

void CenterFish::StopSwim() {
    ShowSwimParts(false);
    if (engine::Animator* anim = m_Animatior.get()) anim->Play("Idle");
    ScheduleSpecialIdle();
}

// Moves nothing: it shows the swim parts, waits for the delay and reports the end. The target is
// ignored.
void CenterFish::ToMapCenter(engine::Transform* /*destTrans*/, float delay, Action finishAction) {
    mIsSwiming = true;
    ShowSwimParts(true);
    CancelInvoke(kSpecialIdle);
    Invoke("ToMapCenter", [this, finish = std::move(finishAction)] {
        mIsSwiming = false;
        if (finish) finish();
    }, delay);
}

void CenterFish::MoveTo(engine::Transform* destTrans, float delay, Action finishAction) {
    mIsSwiming = true;
    ShowSwimParts(true);
    CancelInvoke(kSpecialIdle);
    StartCoroutine(SwimTo(destTrans, delay, std::move(finishAction)));
}

// The parameters are taken by value because the coroutine outlives the call to MoveTo.
engine::Routine CenterFish::SwimTo(engine::Ptr<engine::Transform> dest, float delay, Action finishAction) {
    engine::Transform* self = transform();
    float speed = kStartSpeed;
    Vec2 initMoveDir = dest ? Flat(dest->position() - self->position()) : Vec2{};
    float initScale = self->localScale().x;
    float initDistance = initMoveDir.Length();
    self->Rotate({0, 0, -AngleFromX(initMoveDir)});
    Vec2 dir = initMoveDir;
    co_await engine::Wait::Seconds(delay);

    float t = 0;
    // A time limit in case the curve misses the target: a distance of 4 allows 4 * 5 / 2 = 10
    // seconds. Without a target or distance it is 0, so the loop is skipped and the finish
    // callback follows the delay.
    const float maxFlyTime = initDistance * 5.0f / speed;
    int stage = 0;
    while (t < maxFlyTime && dest) {
        float dt = engine::Time::DeltaTime();
        Vec2 toDest = Flat(dest->position() - self->position());
        int nextStage = stage;
        if (stage == 0) {
            dir = Turned(initMoveDir, 15.0f);
            // The first stage holds a course 15 degrees off the initial line until the target lies
            // more than about 84 degrees away from that line.
            if (Vec2::Dot(toDest.Normalized(), initMoveDir.Normalized()) < 0.1f) nextStage = 1;
        } else {
            Vec2 tangent = Turned(toDest, 90.0f);
            // The second stage circles the target and tightens with time: at t = 6 the tangent is
            // turned back by 15 degrees, leaving the course 75 degrees off the target. From t = 41
            // it stays 5 degrees off.
            dir = Turned(tangent, std::max(-85.0f, -(2.0f * t + 3.0f)));
        }
        float facing = AngleFromX(dir);
        // AngleFromX loses the sign, so it is restored from the vertical direction.
        self->SetEulerAngles({0, 0, dir.y > 0 ? facing : -facing});
        self->Translate(Vec3(dir.Normalized() * (speed * dt), 0));
        // Size follows the distance covered: with 2 of 8 left the share is 0.75, so a change from
        // 1 to 0.5 stands at 0.625. The clamp covers a curve that leads farther away than the
        // start.
        float share = initDistance > 1e-6f ? engine::Clamp01(1.0f - toDest.Length() / initDistance) : 1.0f;
        float s = engine::Lerp(initScale, dest->localScale().x, share);
        self->SetLocalScale({s, s, s});
        if (toDest.Length() <= kArrivalDistance) break;
        t += dt;
        speed = std::min(kMaxSpeed, speed + 5.0f * dt);
        stage = nextStage;
        co_await engine::Wait::Frame();
    }
    // Arrival, timeout and a vanished target all end here, so the callback is no proof that the
    // fish arrived.
    mIsSwiming = false;
    if (finishAction) finishAction();
}

}  // namespace game
