#pragma once
// Inside of the physics module: the Box2D world and the bookkeeping between it and the objects.
// Only engine/physics includes this header.
#include <box2d/box2d.h>

#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// A Box2D body and what it carries. Owned by a Rigidbody, or by a static collider for its own body.
struct PhysicsBody {
    b2Body* body = nullptr;
    GameObject* object = nullptr;     // whose transform the body follows
    Rigidbody* rigidbody = nullptr;   // null for the body of a static collider
    std::vector<Collider*> colliders; // its fixtures
    // The transform's pose when body and transform last agreed.
    Vec2 syncedPos;
    float syncedAngle = 0;
    // The transform's pose read in the current sync.
    Vec2 pos;
    float angle = 0;
    Vec3 scale{1, 1, 1};
    bool shapesChanged = false;
    bool massChanged = false;
    float inertia = 0;  // about the centre of mass, as last given to the body
    // Pin of a body with frozen position axes.
    b2Body* anchor = nullptr;
    b2Joint* pin = nullptr;
};

class PhysicsWorld {
public:
    // The world, made (with its frame-loop hooks) on first use.
    static PhysicsWorld& Get();
    static PhysicsWorld* Find();

    PhysicsWorld();
    ~PhysicsWorld();

    b2World& world() { return *mWorld; }
    static b2Body* BodyOf(const Rigidbody* rb);

    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddRigidbody(Rigidbody* rb);
    void RemoveRigidbody(Rigidbody* rb);
    // Drops a collider's fixture now (deactivation, disabling, destruction).
    void DetachCollider(Collider* c);
    // Drops a rigidbody's body now; its colliders find a new body at the next sync.
    void DestroyBody(Rigidbody* rb);

    // Takes over changes of objects, transforms and colliders.
    void Sync();
    void SyncForQuery() {
        if (autoSync) Sync();
    }
    // Makes this rigidbody's body now if it should have one.
    void EnsureBody(Rigidbody* rb);
    void Simulate(float dt);

    // Reads the pose of the body's object; PushPose then teleports the body if that pose moved.
    void ReadPose(PhysicsBody& body);
    void PushPose(PhysicsBody& body);
    void ApplyMass(PhysicsBody& body);
    void FlushMass(PhysicsBody& body) {
        if (body.massChanged) ApplyMass(body);
    }
    void ApplyBodySettings(Rigidbody* rb);
    void ApplyConstraints(Rigidbody* rb);
    Rigidbody* EffectiveOwner(Rigidbody* rb) const;
    Rigidbody* FindRigidbodyAbove(Transform* t) const;

    // Collision matrix.
    void SetIgnore(int a, int b, bool ignore);
    bool Ignores(int a, int b) const;

    // Contact bookkeeping, fed by the Box2D listener.
    void OnContact(b2Contact* contact, bool begin);

    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    bool hitTriggers = true;
    bool autoSync = true;
    int velocityIterations = 8;
    int positionIterations = 3;

    const std::vector<Collider*>& colliders() const { return mColliders; }

private:
    struct ContactEvent {
        bool begin;
        Ptr<Collider> a, b;
        Ptr<GameObject> bodyObjectA, bodyObjectB;  // set when the body pair starts or stops touching
        Vec2 point, normal, relativeVelocity;       // normal from a to b; velocity of b relative to a
    };
    class Listener;
    class Filter;

    void SyncCollider(Collider* c);
    void AttachFixture(Collider* c, PhysicsBody* body, const ColliderShape& shape);
    void DestroyStaticBody(Collider* c);
    void MakeBody(Rigidbody* rb);
    void DestroyPin(PhysicsBody& body);
    void BeforeStep(Rigidbody* rb, float dt);
    void AfterStep(float dt);
    void Dispatch();
    void FindNewContacts();
    void Deliver(const Ptr<Collider>& self, const Ptr<Collider>& other, const Ptr<GameObject>& bodyObject,
                 bool begin, Vec2 point, Vec2 normal, Vec2 relativeVelocity);

    std::unique_ptr<b2World> mWorld;
    std::unique_ptr<Listener> mListener;
    std::unique_ptr<Filter> mFilter;
    std::vector<Collider*> mColliders;
    std::vector<Rigidbody*> mRigidbodies;
    // Bodies moved by a step: depth, place in mRigidbodies, body. Kept from step to step.
    std::vector<std::tuple<int, size_t, Rigidbody*>> mMoved;
    std::unordered_map<const GameObject*, Rigidbody*> mRigidbodyByObject;
    std::array<uint32_t, 32> mIgnore{};
    std::vector<ContactEvent> mEvents;
    std::map<std::pair<const b2Body*, const b2Body*>, int> mBodyPairTouches;
    bool mRefiltered = false;
    bool mStepping = false;
    bool mDispatching = false;
};

}  // namespace engine
