#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class PhysicsWorld;
struct PhysicsBody;

enum class ForceMode {
    Force,           // a force in newtons acting over the next step (impulse = force × step)
    Acceleration,    // like Force, but ignoring the mass
    Impulse,         // an instant change of momentum
    VelocityChange,  // an instant change of velocity, ignoring the mass
};

// The same bit values as the 3D engine the game code was written against; only the x/y position bits
// and the z rotation bit matter in the plane, the others are accepted and ignored.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & static_cast<uint32_t>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(bits)) != 0;
}

// A simulated body in the x-y plane. The object's colliders, and those of its children without a
// Rigidbody of their own, are its fixtures. After each step a dynamic body writes its pose back to the
// transform (x, y and the z rotation; z position is kept); moving the transform teleports the body.
//
// Mass: `mass` is the whole body's mass. The rotational inertia and the centre of mass follow the
// fixtures (uniform density, triggers excluded) scaled to that mass, so adding or removing child
// colliders changes how hard the body is to turn; both can be overridden. Without fixtures the body
// turns like a ring of radius 1.
//
// A kinematic Rigidbody below a dynamic one has no body of its own: its colliders stay fixtures of the
// dynamic ancestor (isMerged() is true). Making it non-kinematic detaches it into its own dynamic body,
// which is how a member of a compound cluster breaks away and falls.
//
// Freezing x and y pins the body at its transform's position with a joint to a fixed anchor, so it can
// only turn about that point; freezing one axis lets it slide along the other. FreezeRotation stops
// turning and clears the angular velocity.
//
// Contacts: kinematic bodies touch dynamic bodies but never static colliders or other kinematic bodies
// (no contact, no report). Give a wall a static collider and the thing that hits it a dynamic body.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mMass; }
    void SetMass(float mass);
    float drag() const { return mDrag; }
    void SetDrag(float drag);
    float angularDrag() const { return mAngularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return mUseGravity; }
    void SetUseGravity(bool use);
    float gravityScale() const { return mGravityScale; }
    void SetGravityScale(float scale);
    bool isKinematic() const { return mIsKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return mConstraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    bool freezeRotation() const { return HasAny(mConstraints, RigidbodyConstraints::FreezeRotationZ); }
    void SetFreezeRotation(bool freeze);
    // Angular speed limit in radians per second (default 50).
    float maxAngularVelocity() const { return mMaxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    bool sleepingAllowed() const { return mSleepingAllowed; }
    void SetSleepingAllowed(bool allowed);

    // Linear velocity in world units per second (z is always 0).
    Vec3 velocity() const;
    void SetVelocity(Vec3 velocity);
    // Angular velocity as a vector in radians per second; only z (counter-clockwise positive) is simulated.
    Vec3 angularVelocity() const { return {0, 0, angularVelocityRadians()}; }
    void SetAngularVelocity(Vec3 radiansPerSecond) { SetAngularVelocityRadians(radiansPerSecond.z); }
    float angularVelocityRadians() const;
    void SetAngularVelocityRadians(float radiansPerSecond);
    float angularVelocityDegrees() const { return angularVelocityRadians() * kRad2Deg; }
    void SetAngularVelocityDegrees(float degreesPerSecond) { SetAngularVelocityRadians(degreesPerSecond * kDeg2Rad); }
    // Velocity of the body at a world point.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // A force at a world point also turns the body about its centre of mass (or about its pin).
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    // Torque about z, counter-clockwise positive.
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force) { AddTorque(torque.z, mode); }

    // The body's pose (the transform's when there is no body yet). Setting teleports body and transform.
    Vec3 position() const;
    void SetPosition(Vec3 position);
    float rotationDegrees() const;
    void SetRotationDegrees(float degrees);
    // Kinematic bodies travel to the target during the next step (pushing what is in the way);
    // dynamic bodies are teleported.
    void MovePosition(Vec3 position);
    void MoveRotation(float degrees);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Centre of mass in the object's own (unscaled) frame and in the world.
    Vec2 centerOfMass() const;
    void SetCenterOfMass(Vec2 local);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;
    // Rotational inertia about the centre of mass.
    float inertia() const;
    void SetInertia(float inertia);
    void ResetInertia();
    // Multiplies the inertia that follows the fixtures, about the centre of mass (default 1): a body
    // whose weight sits closer to that point than its fixtures' outline suggests. Ignored while the
    // inertia is set outright.
    float inertiaScale() const { return mInertiaScale; }
    void SetInertiaScale(float scale);

    // True while this kinematic body is carried by a dynamic ancestor's body.
    bool isMerged() const;
    // Number of colliders that are fixtures of this body.
    int fixtureCount() const;

protected:
    void OnAttach() override;
    void OnHierarchyActiveChanged(bool active) override;
    void OnBeforeDestroy() override;

private:
    // Mass, inertia or centre of mass were set: the body takes them at once.
    void MassChanged();
    // The body, made now and with its mass up to date, when an impulse can act on it; else null.
    b2Body* BodyForImpulse();
    friend class PhysicsWorld;
    struct PendingForce {
        Vec2 force;
        Vec2 point;
        bool atPoint;
        bool ignoreMass;
    };

    float mMass = 1.0f;
    float mDrag = 0.0f;
    float mAngularDrag = 0.05f;
    bool mUseGravity = true;
    float mGravityScale = 1.0f;
    bool mIsKinematic = false;
    RigidbodyConstraints mConstraints = RigidbodyConstraints::None;
    float mMaxAngularVelocity = 50.0f;
    bool mSleepingAllowed = true;
    std::optional<Vec2> mCenterOfMass;
    std::optional<float> mInertia;
    float mInertiaScale = 1.0f;

    // State kept while there is no body yet, handed to it when it is made.
    Vec2 mVelocity;
    float mAngularVelocity = 0;
    std::vector<PendingForce> mForces;
    float mTorque = 0;
    float mAngularAcceleration = 0;  // torque per unit of inertia
    std::optional<Vec2> mMoveTarget;
    std::optional<float> mMoveAngle;

    std::unique_ptr<PhysicsBody> mBody;
    int mRegistryIndex = -1;
};

}  // namespace engine
