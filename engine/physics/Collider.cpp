/*
 * Ties a collider's life to the physics world: it registers on attach, gives up its fixture when
 * disabled or deactivated, and is removed on destruction. Trigger, friction and bounciness changes
 * reach an existing fixture at once, while enabling only sets a flag and leaves the fixture to a
 * later sync. Shape and bounds are computed from the current transform, not read from the fixture.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && mRegistryIndex >= 0) w->RemoveCollider(this);
}

void Collider::OnAttach() { PhysicsWorld::Get().AddCollider(this); }

void Collider::OnHierarchyActiveChanged(bool active) {
    if (active) return;  // the fixture comes back at the next sync
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->DetachCollider(this);
}

void Collider::OnBeforeDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

void Collider::SetEnabled(bool enabled) {
    mEnabled = enabled;
    if (!enabled)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->DetachCollider(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (mIsTrigger == trigger) return;
    mIsTrigger = trigger;
    if (mFixture) {
        mFixture->SetSensor(trigger);
        // A sensor adds no mass, so switching the flag changes what the carrying body weighs.
        if (mBody) {
            mBody->massChanged = true;
            if (PhysicsWorld* w = PhysicsWorld::Find()) w->FlushMass(*mBody);
        }
    }
}

void Collider::SetFriction(float friction) {
    mFriction = std::max(0.0f, friction);
    if (mFixture) mFixture->SetFriction(mFriction);
}

void Collider::SetBounciness(float bounciness) {
    mBounciness = std::clamp(bounciness, 0.0f, 1.0f);
    if (mFixture) mFixture->SetRestitution(mBounciness);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Without a body, as before the first sync, the owner is looked up through the ancestors
    // instead.
    if (mBody) return mBody->rigidbody;
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w || !gameObject()) return nullptr;
    return w->EffectiveOwner(w->FindRigidbodyAbove(transform()));
}

ColliderShape Collider::WorldShape() const {
    Transform* t = transform();
    Vec3 scale = t->lossyScale();
    return MakeShape(t->position().xy(), ZAngle(t->rotation()), {std::fabs(scale.x), std::fabs(scale.y)});
}

Rect Collider::bounds() const {
    ColliderShape s = WorldShape();
    Vec2 ext;
    if (s.kind == ColliderShape::Kind::Circle) {
        ext = {s.radius, s.radius};
    } else {
        // Projects the turned box onto the axes: half sizes 2 and 1 at 90 degrees have c = 0 and
        // sn = 1, giving extents 1 and 2.
        float c = std::fabs(std::cos(s.angle)), sn = std::fabs(std::sin(s.angle));
        ext = {c * s.halfSize.x + sn * s.halfSize.y, sn * s.halfSize.x + c * s.halfSize.y};
    }
    return {s.center.x - ext.x, s.center.y - ext.y, 2 * ext.x, 2 * ext.y};
}

}  // namespace engine
