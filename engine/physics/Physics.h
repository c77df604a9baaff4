#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One hit of a query. `point` lies in the query's plane (its z is the origin's z); `normal` is the
// surface normal of the collider at the hit; `gameObject` is the collider's own object, `rigidbody` the
// body that carries it (null for static colliders).
struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Ptr<Collider> collider;
    Ptr<GameObject> gameObject;
    Ptr<Rigidbody> rigidbody;
    Transform* transform() const;
};

// The 2D physics world: layers, queries, stepping and contact reports. One world unit is one metre.
//
// Stepping: the world steps once per fixed step of the frame loop (Time::FixedDeltaTime()), after the
// behaviours' FixedUpdate. Before a step it takes over moved transforms (teleports), new, moved,
// re-parented, re-layered, resized, enabled or disabled colliders and bodies; after it, dynamic bodies
// write their poses to their transforms, and contact reports are delivered.
//
// Contact reports: OnCollisionEnter / OnCollisionExit of the enabled behaviours on the object of each
// touching collider, and on the object of the body carrying it when that is another object (for that
// object, only the first touch and the last release between the two bodies count). Reports are
// delivered after the step; objects destroyed or deactivated by an earlier report are skipped.
// Collision::normal points from the receiver towards the other object; Collision::relativeVelocity is
// the other's velocity minus the receiver's, at the contact point, before the step resolved it.
// Triggers report nothing. Kinematic bodies never touch static colliders or other kinematic bodies,
// so such pairs report nothing either.
//
// Queries see colliders by the layer of their object, filtered by a layer mask, and hit triggers unless
// SetQueriesHitTriggers(false). A zero direction or a non-finite input yields no hit; distances are
// capped at kMaxQueryDistance.
class Physics {
public:
    static constexpr uint32_t kAllLayers = Layers::kEverything;
    // Every layer except "Ignore Raycast" (layer 2).
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr float kMaxQueryDistance = 1e5f;
    // Order of the step within Engine::Phase::FixedStep.
    static constexpr int kStepHookOrder = 0;

    static Vec2 gravity();
    static void SetGravity(Vec2 gravity);

    // Collision matrix by layer; queries are not affected.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static void IgnoreLayerCollision(std::string_view layerA, std::string_view layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // When on (the default) every query first takes over transform changes, as a step would.
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool autoSync);
    static void SetSolverIterations(int velocityIterations, int positionIterations);

    // The nearest hit of a ray; a ray that starts inside a collider does not hit that collider.
    static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kMaxQueryDistance,
                                             uint32_t layerMask = kDefaultRaycastLayers);
    // Every hit of a ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kMaxQueryDistance,
                                              uint32_t layerMask = kDefaultRaycastLayers);
    // Every collider touched by a circle of `radius` swept from `origin` along `direction`, nearest first.
    // Colliders that the circle already overlaps at the origin are included with distance 0, the normal
    // opposite to the direction, and as point the collider's point nearest to the origin.
    static std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                 float maxDistance = kMaxQueryDistance,
                                                 uint32_t layerMask = kDefaultRaycastLayers);
    // The nearest hit of the sweep, not counting colliders overlapped at the origin.
    static std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction,
                                                float maxDistance = kMaxQueryDistance,
                                                uint32_t layerMask = kDefaultRaycastLayers);
    // Colliders touching a circle (the nearest, or all nearest first).
    static Collider* OverlapCircle(Vec2 point, float radius, uint32_t layerMask = kDefaultRaycastLayers);
    static std::vector<Collider*> OverlapCircleAll(Vec2 point, float radius,
                                                   uint32_t layerMask = kDefaultRaycastLayers);
    static Collider* OverlapPoint(Vec2 point, uint32_t layerMask = kDefaultRaycastLayers);

    // One step of `dt` seconds (the frame loop calls this; tests and tools may too).
    static void Simulate(float dt);
    // Takes over transform and collider changes now.
    static void SyncTransforms();

    // Diagnostics.
    static int BodyCount();
    static int FixtureCount();
};

}  // namespace engine
