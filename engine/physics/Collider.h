#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

class b2Fixture;

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct PhysicsBody;

// The shape of an object for contacts and queries. A collider becomes a fixture of the body of its
// nearest ancestor with a Rigidbody (its own object included), so the colliders of child objects make
// up one compound body; a collider with no Rigidbody above it is static and gets a body of its own.
// The object's layer decides what it collides with (Physics::IgnoreLayerCollision) and which queries see
// it. World scale applies to the size; an inactive object or a disabled collider has no fixture.
//
// Changes of the transform, the parent, the size or the layer are picked up before the next physics step
// and before each query (Physics::SyncTransforms).
class Collider : public Component {
public:
    ~Collider() override;

    bool enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    // A trigger takes part in queries (unless Physics::SetQueriesHitTriggers(false)) but has no contact
    // response, adds nothing to the body's mass and reports no collisions.
    bool isTrigger() const { return mIsTrigger; }
    void SetIsTrigger(bool trigger);
    // A collider that does not block reports its touches like any other but never pushes what it
    // touches, nor is pushed: bodies pass through it.
    bool blocks() const { return mBlocks; }
    void SetBlocks(bool blocks) { mBlocks = blocks; }
    // Centre of the shape in the object's own space (scaled and turned with the object).
    Vec2 offset() const { return mOffset; }
    void SetOffset(Vec2 offset) { mOffset = offset; }
    float friction() const { return mFriction; }
    void SetFriction(float friction);
    float bounciness() const { return mBounciness; }
    void SetBounciness(float bounciness);

    // The Rigidbody whose body carries this collider, or null for a static collider (or none yet).
    Rigidbody* attachedRigidbody() const;
    // World-space bounds from the current transform.
    Rect bounds() const;
    // The shape in world space from the current transform (centre, angle in radians, scaled size).
    ColliderShape WorldShape() const;

protected:
    Collider();
    // The geometry placed at `position` turned by `angle` radians with the absolute world `scale`.
    virtual ColliderShape MakeShape(Vec2 position, float angle, Vec2 scale) const = 0;

    void OnAttach() override;
    void OnHierarchyActiveChanged(bool active) override;
    void OnBeforeDestroy() override;

private:
    friend class PhysicsWorld;
    bool mEnabled = true;
    bool mIsTrigger = false;
    bool mBlocks = true;
    Vec2 mOffset;
    float mFriction = 0.6f;
    float mBounciness = 0.0f;

    // Owned by the physics world's bookkeeping.
    b2Fixture* mFixture = nullptr;
    PhysicsBody* mBody = nullptr;                // the body carrying the fixture
    std::unique_ptr<PhysicsBody> mStaticBody;    // this collider's own body when static
    ColliderShape mShape;                        // geometry last given to the fixture
    int mSyncedLayer = -1;
    int mRegistryIndex = -1;
};

}  // namespace engine
