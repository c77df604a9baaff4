/*
 * Moves a background fish by two motions that take turns on one shared tween: an endless coroutine
 * of random swims and a short dart away from a danger point. Start records the height and depth
 * that every swim returns to. Rush stops the coroutine and its move, and starts the coroutine
 * afresh once the dart is over.
 */
#include "game/scene/Fish.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

using engine::Random;
using engine::Vec3;

namespace {

constexpr float kDartDistance = 2.0f;
constexpr float kDartTime = 0.8f;

}  // namespace

void Fish::Start() {
    mInitPos = transform()->position();
    mSwimCoroutine = StartCoroutine(Swim());
}

void Fish::FaceRight(bool right) {
    Vec3 s = transform()->localScale();
    s.x = right ? std::fabs(s.x) : -std::fabs(s.x);
    transform()->SetLocalScale(s);
}

engine::Routine Fish::Swim() {
    for (;;) {
        Vec3 pos = transform()->position();
        float x = Random::Range(-4.0f, 4.0f);
        float y = mInitPos.y + Random::Range(-0.5f, 0.5f);
        float z = mInitPos.z;
        Vec3 moveDelta = Vec3{x, y, z} - pos;
        // A target this close has 2 to 4 added to its x: from x = 1, a target of 0.5 becomes 2.5
        // to 4.5.
        if (moveDelta.Length() <= 2.0f) {
            x += Random::Range(2.0f, 4.0f);
            moveDelta = Vec3{x, y, z} - pos;
        }
        float time = moveDelta.Length() * Random::Range(1.0f, 3.0f);
        mMoveTween.Kill();
        mMoveTween = engine::Tween::Move(transform(), {x, y, z}, time).SetEase(engine::Ease::InOutCubic);
        // The easing starts slowly, so the turn comes a little into the move. Both waits add up to
        // more than the move time, which lets it finish before the next one.
        co_await engine::Wait::Seconds(time * 0.15f);
        FaceRight(moveDelta.x > 0);
        co_await engine::Wait::Seconds(time + Random::Range(0.2f, 0.7f));
    }
}

void Fish::Rush(Vec3 dangrousPos) {
    if (mRushing) return;
    auto* sprite = gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
    if (!sprite) return;
    engine::Bounds box = sprite->bounds();
    box.Expand(1.0f);
    Vec3 pos = transform()->position();
    // The danger is tested at the fish's own z, so its depth plays no part.
    if (!box.Contains({dangrousPos.x, dangrousPos.y, pos.z})) return;

    mRushing = true;
    StopCoroutine(mSwimCoroutine);
    // The swim's own move would fight the dart.
    mMoveTween.Kill();
    bool facingRight = transform()->localScale().x > 0;
    float dx;
    if (facingRight) {
        bool dangerRight = dangrousPos.x > pos.x;
        if (dangerRight) FaceRight(false);
        dx = dangerRight ? -kDartDistance : kDartDistance;
    } else {
        bool dangerLeft = dangrousPos.x < pos.x;
        if (dangerLeft) FaceRight(true);
        dx = dangerLeft ? kDartDistance : -kDartDistance;
    }
    mMoveTween = engine::Tween::Move(transform(), pos + Vec3{dx, 0, 0}, kDartTime).SetEase(engine::Ease::OutQuart);
    // Until this runs mRushing turns further calls away. The new swim still uses the original
    // mInitPos, so the height does not drift.
    Invoke("EndRush", [this] {
        mRushing = false;
        mSwimCoroutine = StartCoroutine(Swim());
    }, kDartTime);
}

}  // namespace game
