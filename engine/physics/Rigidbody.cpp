/*
 * Holds the settings and motion state of one simulated object and carries them over to its Box2D
 * body, which the physics world makes and destroys. That body can be absent, so settings are
 * stored here first and then passed on, and velocity getters ask the live body, then a dynamic
 * ancestor's body, and last the stored value. Continuous forces and torques pile up in members,
 * while impulses act at once on a body made on demand. Changes to mass, inertia or centre of mass
 * are flagged and flushed before the mass getters read them.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float kMinMass = 1e-7f;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool CheckFinite(const char* what, Vec3 v) {
    if (Finite(v)) return true;
    Log::Warning(std::string("Rigidbody:") + what + " is not finite; ignored");
    return false;
}

}  // namespace

// The PhysicsBody record exists from construction on, so mBody is used without a null test; the
// b2Body pointer inside it can be null.
Rigidbody::Rigidbody() : mBody(std::make_unique<PhysicsBody>()) {}

// The registry index starts at -1, so an object that never got one skips the removal.
Rigidbody::~Rigidbody() {
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && mRegistryIndex >= 0) w->RemoveRigidbody(this);
}

void Rigidbody::OnAttach() {
    mBody->rigidbody = this;
    mBody->object = gameObject();
    PhysicsWorld::Get().AddRigidbody(this);
}

void Rigidbody::OnHierarchyActiveChanged(bool active) {
    if (active) return;  // the body comes back at the next sync
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->DestroyBody(this);
}

void Rigidbody::OnBeforeDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveRigidbody(this);
}

// ---- settings ----

void Rigidbody::SetMass(float mass) {
    // NaN needs its own test because std::clamp would pass it through. Infinity is not refused: it
    // becomes 1e9, while zero and negative masses become 1e-7.
    if (std::isnan(mass)) {
        Log::Warning("Rigidbody:mass is not a number; ignored");
        return;
    }
    mMass = std::clamp(mass, kMinMass, 1e9f);
    MassChanged();
}

void Rigidbody::SetDrag(float drag) {
    mDrag = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->ApplyBodySettings(this);
}

void Rigidbody::SetAngularDrag(float drag) {
    mAngularDrag = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->ApplyBodySettings(this);
}

void Rigidbody::SetUseGravity(bool use) {
    mUseGravity = use;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->ApplyBodySettings(this);
}

void Rigidbody::SetGravityScale(float scale) {
    mGravityScale = std::isfinite(scale) ? scale : 1.0f;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->ApplyBodySettings(this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    mIsKinematic = kinematic;
    // Whether it merges with, or breaks away from, a dynamic ancestor is settled at the next sync.
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->ApplyBodySettings(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    mConstraints = constraints & RigidbodyConstraints::FreezeAll;
    // Must follow the assignment above, because freezeRotation() reads mConstraints; it tests the
    // z bit alone.
    if (freezeRotation()) mAngularVelocity = 0;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->ApplyConstraints(this);
}

// Sets or clears the three rotation bits together and keeps the position bits: clearing from
// FreezePositionX | FreezeRotationZ (66) leaves 2.
void Rigidbody::SetFreezeRotation(bool freeze) {
    SetConstraints(freeze ? (mConstraints | RigidbodyConstraints::FreezeRotation)
                          : (mConstraints & ~RigidbodyConstraints::FreezeRotation));
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    // The limit is never negative, which the clamp in SetAngularVelocityRadians() relies on.
    // Infinity is let through and means no limit.
    mMaxAngularVelocity = std::isnan(radiansPerSecond) ? 50.0f : std::max(0.0f, radiansPerSecond);
    // Sets the present spin again so that the new limit acts at once: a body turning at 80 with a
    // limit of 30 drops to 30.
    SetAngularVelocityRadians(angularVelocityRadians());
}

void Rigidbody::SetSleepingAllowed(bool allowed) {
    mSleepingAllowed = allowed;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->ApplyBodySettings(this);
}

// ---- motion ----

namespace {

// The body of the dynamic ancestor that carries a merged rigidbody, or null.
b2Body* CarrierBody(const Rigidbody* rb) {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w || !rb->gameObject()->activeInHierarchy()) return nullptr;
    Rigidbody* carrier = w->EffectiveOwner(const_cast<Rigidbody*>(rb));
    return carrier && carrier != rb ? PhysicsWorld::BodyOf(carrier) : nullptr;
}

}  // namespace

// For a merged part this is the carrier's velocity at the part's position, so turning counts: 3
// units to the right of the centre of mass of a carrier that spins at 2 rad/s in place, the result
// is (0, 6).
Vec3 Rigidbody::velocity() const {
    if (b2Body* b = mBody->body) return Vec3(FromB2(b->GetLinearVelocity()));
    if (b2Body* carrier = CarrierBody(this))
        return Vec3(FromB2(carrier->GetLinearVelocityFromWorldPoint(ToB2(transform()->position().xy()))));
    return Vec3(mVelocity);
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (!CheckFinite("velocity", v)) return;
    Vec2 vel = v.xy();
    if (HasAny(mConstraints, RigidbodyConstraints::FreezePositionX)) vel.x = 0;
    if (HasAny(mConstraints, RigidbodyConstraints::FreezePositionY)) vel.y = 0;
    // Stored even when a body exists, after frozen axes are zeroed: with x frozen, (3, 4) is kept
    // as (0, 4).
    mVelocity = vel;
    if (b2Body* b = mBody->body) b->SetLinearVelocity(ToB2(vel));
}

float Rigidbody::angularVelocityRadians() const {
    if (b2Body* b = mBody->body) return b->GetAngularVelocity();
    if (b2Body* carrier = CarrierBody(this)) return carrier->GetAngularVelocity();
    return mAngularVelocity;
}

void Rigidbody::SetAngularVelocityRadians(float w) {
    if (!std::isfinite(w)) {
        Log::Warning("Rigidbody:angular velocity is not finite; ignored");
        return;
    }
    if (freezeRotation()) w = 0;
    w = std::clamp(w, -mMaxAngularVelocity, mMaxAngularVelocity);
    mAngularVelocity = w;
    if (b2Body* b = mBody->body) b->SetAngularVelocity(w);
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    b2Body* b = mBody->body ? mBody->body : CarrierBody(this);
    if (b) return Vec3(FromB2(b->GetLinearVelocityFromWorldPoint(ToB2(worldPoint.xy()))));
    return Vec3(mVelocity);
}

// EnsureBody() has to run before mBody->body is read, and FlushMass() before the body is returned,
// because callers turn velocity changes into impulses with its mass and inertia. Kinematic and
// static bodies give null, as Box2D does not apply impulses to them.
b2Body* Rigidbody::BodyForImpulse() {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.EnsureBody(this);
    b2Body* b = mBody->body;
    if (!b || b->GetType() != b2_dynamicBody) return nullptr;
    w.FlushMass(*mBody);
    return b;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!CheckFinite("force", force) || mIsKinematic) return;
    Vec2 f = force.xy();
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration:
            // Only queued: the body is not touched here, and the last flag records that the mass
            // is to be ignored for this entry.
            mForces.push_back({f, {}, false, mode == ForceMode::Acceleration});
            return;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            break;
    }
    b2Body* b = BodyForImpulse();
    if (!b) return;
    // Box2D divides an impulse by the mass, so a velocity change is multiplied by it first: a
    // change of 2 at mass 3 is an impulse of 6. The final true wakes a sleeping body.
    b->ApplyLinearImpulseToCenter(ToB2(mode == ForceMode::Impulse ? f : f * b->GetMass()), true);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    if (!CheckFinite("force", force) || !CheckFinite("force position", position) || mIsKinematic) return;
    Vec2 f = force.xy(), p = position.xy();
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration:
            mForces.push_back({f, p, true, mode == ForceMode::Acceleration});
            return;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            break;
    }
    b2Body* b = BodyForImpulse();
    if (!b) return;
    if (mode == ForceMode::Impulse) {
        b->ApplyLinearImpulse(ToB2(f), ToB2(p), true);
    } else {
        // A change of velocity at a point: the linear part ignores the mass, the turn ignores the inertia.
        b->ApplyLinearImpulseToCenter(ToB2(f * b->GetMass()), true);
        // Box2D divides by the inertia, which cancels the factor here and leaves Cross(offset, f)
        // as the change of spin: offset (2, 0) and f (0, 3) add 6 rad/s.
        b->ApplyAngularImpulse(mBody->inertia * Cross(p - FromB2(b->GetWorldCenter()), f), true);
    }
}

void Rigidbody::AddTorque(float torque, ForceMode mode) {
    if (!std::isfinite(torque) || mIsKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            // Torque and angular acceleration are summed apart, since the second is per unit of
            // inertia and the two cannot be added.
            mTorque += torque;
            return;
        case ForceMode::Acceleration:
            mAngularAcceleration += torque;
            return;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            break;
    }
    b2Body* b = BodyForImpulse();
    if (!b) return;
    b->ApplyAngularImpulse(mode == ForceMode::Impulse ? torque : torque * mBody->inertia, true);
}

// ---- pose ----

Vec3 Rigidbody::position() const {
    Vec3 t = transform()->position();
    if (b2Body* b = mBody->body) return {b->GetPosition().x, b->GetPosition().y, t.z};
    return t;
}

void Rigidbody::SetPosition(Vec3 p) {
    if (!CheckFinite("position", p)) return;
    transform()->SetPosition(p);
    // position() reads x and y from the body when there is one, so the body has to follow the
    // transform within this call.
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && mBody->body) {
        w->ReadPose(*mBody);
        w->PushPose(*mBody);
    }
}

float Rigidbody::rotationDegrees() const {
    if (b2Body* b = mBody->body) return b->GetAngle() * kRad2Deg;
    return ZAngle(transform()->rotation()) * kRad2Deg;
}

void Rigidbody::SetRotationDegrees(float degrees) {
    if (!std::isfinite(degrees)) return;
    // Replaces the whole rotation: a tilt about x or y is lost.
    transform()->SetRotation(Quat::AngleAxis(degrees, {0, 0, 1}));
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && mBody->body) {
        w->ReadPose(*mBody);
        w->PushPose(*mBody);
    }
}

void Rigidbody::MovePosition(Vec3 p) {
    if (!CheckFinite("position", p)) return;
    // A kinematic body only notes the target, and a second call before it is used replaces the
    // first.
    if (mIsKinematic && mBody->body)
        mMoveTarget = p.xy();
    else
        SetPosition(p);
}

void Rigidbody::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    if (mIsKinematic && mBody->body)
        mMoveAngle = degrees * kDeg2Rad;
    else
        SetRotationDegrees(degrees);
}

void Rigidbody::Sleep() {
    // Putting a Box2D body to sleep also zeroes its velocities, and waking it does not bring them
    // back.
    if (b2Body* b = mBody->body) b->SetAwake(false);
}

void Rigidbody::WakeUp() {
    if (b2Body* b = mBody->body) b->SetAwake(true);
}

bool Rigidbody::IsSleeping() const {
    if (b2Body* b = mBody->body) return !b->IsAwake();
    return false;
}

// ---- mass ----

Vec2 Rigidbody::centerOfMass() const {
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && mBody->body && mBody->body->GetType() == b2_dynamicBody) {
        w->FlushMass(*mBody);
        return FromB2(mBody->body->GetLocalCenter());
    }
    return mCenterOfMass.value_or(Vec2{});
}

void Rigidbody::MassChanged() {
    // Set before the flush, and also when there is no world, so that the change stays on record.
    mBody->massChanged = true;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->FlushMass(*mBody);
}

void Rigidbody::SetCenterOfMass(Vec2 local) {
    if (!engine::Finite(local)) return;
    mCenterOfMass = local;
    MassChanged();
}

void Rigidbody::ResetCenterOfMass() {
    mCenterOfMass.reset();
    MassChanged();
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (mBody->body) {
        centerOfMass();  // brings the mass data up to date
        Vec3 t = transform()->position();
        return {mBody->body->GetWorldCenter().x, mBody->body->GetWorldCenter().y, t.z};
    }
    return transform()->TransformPoint(Vec3(mCenterOfMass.value_or(Vec2{})));
}

float Rigidbody::inertia() const {
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && mBody->body && mBody->body->GetType() == b2_dynamicBody) {
        w->FlushMass(*mBody);
        // Read from the record and not from b2Body::GetInertia(), which is measured about the
        // body's origin instead of the centre of mass.
        return mBody->inertia;
    }
    return mInertia.value_or(0.0f);
}

void Rigidbody::SetInertia(float inertia) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(inertia > 0.0f) || !std::isfinite(inertia)) {
        Log::Warning("Rigidbody:inertia must be positive and finite; ignored");
        return;
    }
    mInertia = inertia;
    MassChanged();
}

void Rigidbody::SetInertiaScale(float scale) {
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
        Log::Warning("Rigidbody:inertia scale must be positive and finite; ignored");
        return;
    }
    mInertiaScale = scale;
    MassChanged();
}

void Rigidbody::ResetInertia() {
    mInertia.reset();
    MassChanged();
}

bool Rigidbody::isMerged() const {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w || !gameObject() || !gameObject()->activeInHierarchy()) return false;
    return w->EffectiveOwner(const_cast<Rigidbody*>(this)) != this;
}

int Rigidbody::fixtureCount() const { return static_cast<int>(mBody->colliders.size()); }

}  // namespace engine
