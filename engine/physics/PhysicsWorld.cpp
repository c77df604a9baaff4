/*
 * Keeps one Box2D world in step with the scene's objects. Simulate runs the cycle: Sync carries
 * transforms, hierarchy and collider changes into Box2D, BeforeStep hands over the stored forces
 * and moves, Box2D steps, AfterStep writes moved poses back to the transforms, and Dispatch tells
 * behaviours about touches. Each PhysicsBody remembers the pose on which body and transform last
 * agreed, and both directions compare against it, so only real changes are copied. Box2D calls the
 * contact listener at moments when objects must not be changed, so touches are queued and
 * delivered after the step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Function-local, so the holder is built on the first call and not at program start. It is empty
// before the first Get and after the shutdown hook, which is why Find can return null.
std::unique_ptr<PhysicsWorld>& Instance() {
    static std::unique_ptr<PhysicsWorld> instance;
    return instance;
}

// Poses closer than this are the same; it keeps float noise of the transform round trip from
// turning into teleports.
constexpr float kPoseEpsilon = 1e-6f;
// A pinned body that drifted further than this from its anchor is put back.
constexpr float kPinDrift = 1e-6f;

// The angle difference is wrapped before the test, so two angles just either side of pi count as
// equal instead of 2 pi apart.
bool SamePose(Vec2 a, float angleA, Vec2 b, float angleB) {
    return std::fabs(a.x - b.x) <= kPoseEpsilon && std::fabs(a.y - b.y) <= kPoseEpsilon &&
           std::fabs(WrapAngle(angleA - angleB)) <= kPoseEpsilon;
}

// Null for the anchor bodies of pins, which are created without user data.
PhysicsBody* PhysicsBodyOf(const b2Body* b) {
    return reinterpret_cast<PhysicsBody*>(const_cast<b2Body*>(b)->GetUserData().pointer);
}

// Number of ancestors: 0 for a root, 1 for its child. AfterStep sorts by it, so t must not be
// null.
int Depth(const Transform* t) {
    int d = 0;
    for (t = t->parent(); t; t = t->parent()) ++d;
    return d;
}

}  // namespace

// Passes Box2D's contact callbacks on to OnContact. PreSolve turns off the response for colliders
// that do not block: the contact still exists and begins and ends as usual, but pushes nothing.
// Box2D enables a contact again at each update, so this has to be repeated every step.
class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& w) : mW(w) {}
    void BeginContact(b2Contact* contact) override { mW.OnContact(contact, true); }
    void EndContact(b2Contact* contact) override { mW.OnContact(contact, false); }
    void PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/) override {
        const Collider* a = ColliderOf(contact->GetFixtureA());
        const Collider* b = ColliderOf(contact->GetFixtureB());
        if ((a && !a->mBlocks) || (b && !b->mBlocks)) contact->SetEnabled(false);
    }

private:
    PhysicsWorld& mW;
};

// Replaces Box2D's own category and mask rules with the layer matrix. Layers are read from the
// objects when Box2D asks, so a changed layer has no effect on existing pairs until the fixture is
// refiltered, as SyncCollider and SetIgnore do.
class PhysicsWorld::Filter : public b2ContactFilter {
public:
    explicit Filter(PhysicsWorld& w) : mW(w) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        Collider* ca = ColliderOf(a);
        Collider* cb = ColliderOf(b);
        if (!ca || !cb) return false;
        return !mW.Ignores(ca->gameObject()->layer(), cb->gameObject()->layer());
    }

private:
    PhysicsWorld& mW;
};

// The hooks are registered once per program, apart from the world itself: if a world is made again
// after the shutdown reset, the step hook picks it up through Find, and no second hook steps it
// twice.
PhysicsWorld& PhysicsWorld::Get() {
    static bool hooksAdded = false;
    if (!Instance()) Instance() = std::make_unique<PhysicsWorld>();
    if (!hooksAdded) {
        hooksAdded = true;
        Engine::AddHook(Engine::Phase::FixedStep, Physics::kStepHookOrder, [] {
            if (PhysicsWorld* w = Find()) w->Simulate(Time::FixedDeltaTime());
        });
        // The objects go after the shutdown hooks; by then they must not point into a dead world.
        Engine::AddHook(Engine::Phase::Shutdown, 1000, [] { Instance().reset(); });
    }
    return *Instance();
}

PhysicsWorld* PhysicsWorld::Find() { return Instance().get(); }

// Null while the rigidbody has no body of its own, for example when it is inactive or carried by a
// body above it.
b2Body* PhysicsWorld::BodyOf(const Rigidbody* rb) { return rb->mBody->body; }

PhysicsWorld::PhysicsWorld()
    : mWorld(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      mListener(std::make_unique<Listener>(*this)),
      mFilter(std::make_unique<Filter>(*this)) {
    // Box2D keeps these as raw pointers, so the listener and the filter must stay alive for as
    // long as the world may call them.
    mWorld->SetContactListener(mListener.get());
    mWorld->SetContactFilter(mFilter.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Bodies and fixtures die with the Box2D world; forget every pointer into it first.
    mWorld->SetContactListener(nullptr);
    // The components outlive this world. An index of -1 marks them as unregistered, so that
    // AddCollider and AddRigidbody accept them again.
    for (Collider* c : mColliders) {
        c->mFixture = nullptr;
        c->mBody = nullptr;
        c->mStaticBody.reset();
        c->mRegistryIndex = -1;
    }
    for (Rigidbody* rb : mRigidbodies) {
        PhysicsBody& pb = *rb->mBody;
        pb.body = nullptr;
        pb.anchor = nullptr;
        pb.pin = nullptr;
        pb.colliders.clear();
        rb->mRegistryIndex = -1;
    }
}

Vec2 PhysicsWorld::gravity() const { return FromB2(mWorld->GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 g) {
    if (!Finite(g)) {
        Log::Error("Physics:Gravity must be finite");
        return;
    }
    // Box2D does not apply gravity to sleeping bodies, so all of them are woken below; otherwise a
    // resting body would ignore the new gravity until something touched it.
    mWorld->SetGravity(ToB2(g));
    for (Rigidbody* rb : mRigidbodies)
        if (rb->mBody->body) rb->mBody->body->SetAwake(true);
}

// ---- registry ----

void PhysicsWorld::AddCollider(Collider* c) {
    // An index of 0 or more means already registered, so a second call does nothing. The fixture
    // is not made here but in the next Sync.
    if (c->mRegistryIndex >= 0) return;
    c->mRegistryIndex = static_cast<int>(mColliders.size());
    mColliders.push_back(c);
}

// Removes in constant time by moving the last entry into the gap, so the order of the list is not
// kept. The collider's own index is cleared last: when it is itself the last entry, the line that
// renumbers the moved entry writes to this same collider.
void PhysicsWorld::RemoveCollider(Collider* c) {
    DetachCollider(c);
    int i = c->mRegistryIndex;
    if (i < 0 || i >= static_cast<int>(mColliders.size()) || mColliders[i] != c) return;
    mColliders[i] = mColliders.back();
    mColliders[i]->mRegistryIndex = i;
    mColliders.pop_back();
    c->mRegistryIndex = -1;
}

void PhysicsWorld::AddRigidbody(Rigidbody* rb) {
    if (rb->mRegistryIndex >= 0) return;
    rb->mRegistryIndex = static_cast<int>(mRigidbodies.size());
    mRigidbodies.push_back(rb);
    auto [it, inserted] = mRigidbodyByObject.emplace(rb->gameObject(), rb);
    if (!inserted) Log::Warning("Rigidbody:" + rb->gameObject()->name() + " already has a Rigidbody; the first one is used");
}

// The body goes first, while the rigidbody is still registered. Then the list entry is removed by
// swapping with the last one, as in RemoveCollider, and the lookup by object is repaired if it
// pointed to this rigidbody.
void PhysicsWorld::RemoveRigidbody(Rigidbody* rb) {
    DestroyBody(rb);
    int i = rb->mRegistryIndex;
    if (i < 0 || i >= static_cast<int>(mRigidbodies.size()) || mRigidbodies[i] != rb) return;
    mRigidbodies[i] = mRigidbodies.back();
    mRigidbodies[i]->mRegistryIndex = i;
    mRigidbodies.pop_back();
    rb->mRegistryIndex = -1;
    auto it = mRigidbodyByObject.find(rb->gameObject());
    if (it != mRigidbodyByObject.end() && it->second == rb) {
        mRigidbodyByObject.erase(it);
        // A second Rigidbody on the same object takes over.
        for (Rigidbody* other : mRigidbodies)
            if (other->gameObject() == rb->gameObject()) {
                mRigidbodyByObject.emplace(other->gameObject(), other);
                break;
            }
    }
}

// The search starts at t itself, so a rigidbody on the same object wins over one on a parent. A
// null t gives null.
Rigidbody* PhysicsWorld::FindRigidbodyAbove(Transform* t) const {
    for (; t; t = t->parent()) {
        auto it = mRigidbodyByObject.find(t->gameObject());
        if (it != mRigidbodyByObject.end()) return it->second;
    }
    return nullptr;
}

// Decides whose body carries the colliders of rb. A kinematic rigidbody below a dynamic one gets
// no body of its own and becomes part of the dynamic one. With dynamic A over kinematic B over
// kinematic C, C asks B, B answers A, and so A carries all three. If no dynamic carrier is found,
// rb keeps its own body.
Rigidbody* PhysicsWorld::EffectiveOwner(Rigidbody* rb) const {
    if (!rb || !rb->mIsKinematic) return rb;
    Rigidbody* up = FindRigidbodyAbove(rb->transform()->parent());
    if (!up) return rb;
    Rigidbody* carrier = EffectiveOwner(up);
    return (carrier && !carrier->mIsKinematic) ? carrier : rb;
}

// ---- bodies and fixtures ----

void PhysicsWorld::DetachCollider(Collider* c) {
    PhysicsBody* pb = c->mBody;
    if (pb) {
        // Destroying a fixture that is touching something makes Box2D report the end of the
        // contact, so OnContact may run inside this call. The collider's pointers are therefore
        // cleared only afterwards.
        if (c->mFixture && pb->body) pb->body->DestroyFixture(c->mFixture);
        std::erase(pb->colliders, c);
        pb->massChanged = true;
    }
    c->mFixture = nullptr;
    c->mBody = nullptr;
    DestroyStaticBody(c);
}

void PhysicsWorld::DestroyStaticBody(Collider* c) {
    if (!c->mStaticBody || !c->mStaticBody->body) return;
    mWorld->DestroyBody(c->mStaticBody->body);
    // The PhysicsBody itself is kept and only its Box2D body is dropped; SyncCollider fills it
    // again if the collider becomes static once more.
    c->mStaticBody->body = nullptr;
    c->mStaticBody->colliders.clear();
}

// The joint goes before the anchor, because destroying a body also destroys the joints attached to
// it and would leave pin dangling.
void PhysicsWorld::DestroyPin(PhysicsBody& pb) {
    if (pb.pin) mWorld->DestroyJoint(pb.pin);
    if (pb.anchor) mWorld->DestroyBody(pb.anchor);
    pb.pin = nullptr;
    pb.anchor = nullptr;
}

void PhysicsWorld::DestroyBody(Rigidbody* rb) {
    PhysicsBody& pb = *rb->mBody;
    if (!pb.body) return;
    // Keep what the body was doing, for when it comes back (reactivation).
    rb->mVelocity = FromB2(pb.body->GetLinearVelocity());
    rb->mAngularVelocity = pb.body->GetAngularVelocity();
    for (Collider* c : pb.colliders) {
        c->mFixture = nullptr;
        c->mBody = nullptr;
    }
    pb.colliders.clear();
    DestroyPin(pb);
    mWorld->DestroyBody(pb.body);  // its fixtures go with it
    pb.body = nullptr;
}

// Stores the pose only and does not touch the Box2D body. SyncCollider computes fixture offsets
// from these values, so they must be read before the colliders are synced.
void PhysicsWorld::ReadPose(PhysicsBody& pb) {
    Transform* t = pb.object->transform();
    pb.pos = t->position().xy();
    pb.angle = ZAngle(t->rotation());
    pb.scale = t->lossyScale();
}

void PhysicsWorld::PushPose(PhysicsBody& pb) {
    if (!pb.body) return;
    // Compares with the last agreed pose and not with the body's own, so only a transform moved
    // from outside causes a teleport. A pose that is not finite is never passed on; the body then
    // stays where it was.
    if (!SamePose(pb.pos, pb.angle, pb.syncedPos, pb.syncedAngle) && Finite(pb.pos) && std::isfinite(pb.angle)) {
        pb.body->SetTransform(ToB2(pb.pos), pb.angle);
        if (pb.body->GetType() != b2_staticBody) pb.body->SetAwake(true);
        // The anchor moves along, or the pin would drag the body back to the old place.
        if (pb.anchor) pb.anchor->SetTransform(ToB2(pb.pos), 0.0f);
        pb.syncedPos = pb.pos;
        pb.syncedAngle = pb.angle;
    } else if (pb.shapesChanged) {
        // Same pose, new shapes: refresh the broad-phase boxes.
        pb.body->SetTransform(pb.body->GetPosition(), pb.body->GetAngle());
    }
    pb.shapesChanged = false;
}

void PhysicsWorld::MakeBody(Rigidbody* rb) {
    PhysicsBody& pb = *rb->mBody;
    pb.object = rb->gameObject();
    pb.rigidbody = rb;
    ReadPose(pb);
    // No body is made from a broken pose. As body stays null, the next Sync tries again.
    if (!Finite(pb.pos) || !std::isfinite(pb.angle)) return;
    b2BodyDef def;
    def.type = rb->mIsKinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position = ToB2(pb.pos);
    def.angle = pb.angle;
    def.linearVelocity = ToB2(rb->mVelocity);
    def.angularVelocity = rb->freezeRotation() ? 0.0f : rb->mAngularVelocity;
    def.linearDamping = rb->mDrag;
    def.angularDamping = rb->mAngularDrag;
    def.gravityScale = rb->mUseGravity ? rb->mGravityScale : 0.0f;
    def.allowSleep = rb->mSleepingAllowed;
    def.fixedRotation = rb->freezeRotation();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&pb);
    pb.body = mWorld->CreateBody(&def);
    pb.syncedPos = pb.pos;
    pb.syncedAngle = pb.angle;
    ApplyConstraints(rb);
    // No collider is attached yet, so this first flush uses the fallback for a body without area.
    // Attaching fixtures marks the mass as changed again, and the end of Sync computes the real
    // values.
    pb.massChanged = true;
    FlushMass(pb);
}

// Runs a full Sync, because whether this rigidbody gets its own body depends on the rigidbodies
// above it, and its colliders have to be attached as well.
void PhysicsWorld::EnsureBody(Rigidbody* rb) {
    if (!rb->mBody->body && rb->gameObject()->activeInHierarchy()) Sync();
}

void PhysicsWorld::ApplyBodySettings(Rigidbody* rb) {
    b2Body* b = rb->mBody->body;
    if (!b) return;
    b->SetLinearDamping(rb->mDrag);
    b->SetAngularDamping(rb->mAngularDrag);
    b->SetGravityScale(rb->mUseGravity ? rb->mGravityScale : 0.0f);
    b->SetSleepingAllowed(rb->mSleepingAllowed);
    b2BodyType type = rb->mIsKinematic ? b2_kinematicBody : b2_dynamicBody;
    if (b->GetType() != type) {
        // SetType makes Box2D recompute the mass from the fixture densities, which are all 0 here,
        // so our own mass has to be put back; hence the mark below.
        b->SetType(type);
        ApplyConstraints(rb);  // pins hold dynamic bodies only
        rb->mBody->massChanged = true;
    }
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
    FlushMass(*rb->mBody);
}

void PhysicsWorld::ApplyConstraints(Rigidbody* rb) {
    PhysicsBody& pb = *rb->mBody;
    b2Body* b = pb.body;
    if (!b) return;
    bool fixedRotation = rb->freezeRotation();
    if (b->IsFixedRotation() != fixedRotation) {
        // This too resets Box2D's mass data, so the mass must be applied again.
        b->SetFixedRotation(fixedRotation);
        pb.massChanged = true;
    }
    // The pin is rebuilt on every call, since the frozen axes or the body type may have changed.
    // The new anchor sits at the body's present position, which becomes the place it is held at.
    DestroyPin(pb);
    bool fx = HasAny(rb->mConstraints, RigidbodyConstraints::FreezePositionX);
    bool fy = HasAny(rb->mConstraints, RigidbodyConstraints::FreezePositionY);
    if (b->GetType() == b2_dynamicBody && (fx || fy)) {
        b2BodyDef anchorDef;
        anchorDef.type = b2_staticBody;
        anchorDef.position = b->GetPosition();
        pb.anchor = mWorld->CreateBody(&anchorDef);
        if (fx && fy) {
            b2RevoluteJointDef jd;
            jd.Initialize(pb.anchor, b, b->GetPosition());
            pb.pin = mWorld->CreateJoint(&jd);
        } else {
            // Free along the other axis, free to turn.
            b2WheelJointDef jd;
            // A wheel joint lets the body slide along the given axis and holds it across. To
            // freeze x the axis is therefore (0, 1): the body can still fall but not move
            // sideways.
            jd.Initialize(pb.anchor, b, b->GetPosition(), fx ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f));
            pb.pin = mWorld->CreateJoint(&jd);
        }
        // Motion along a frozen axis is removed at once, so the joint does not have to brake it in
        // the next step.
        b2Vec2 v = b->GetLinearVelocity();
        if (fx) v.x = 0;
        if (fy) v.y = 0;
        b->SetLinearVelocity(v);
    }
    FlushMass(pb);
}

// Works out centre of mass and inertia from the solid shapes and gives them to Box2D. A 1 by 1 box
// of mass 2 centred at (1, 0) has area 1 and own inertia 1/6; about the origin that is 1/6 + 1,
// and taking off 1 and scaling by 2/1 gives 1/3 about its centre. Box2D is handed 1/3 + 2 * 1,
// because it expects the inertia about the body's origin.
void PhysicsWorld::ApplyMass(PhysicsBody& pb) {
    pb.massChanged = false;
    Rigidbody* rb = pb.rigidbody;
    if (!pb.body || !rb || pb.body->GetType() != b2_dynamicBody) return;
    // Uniform density over the solid fixtures, then scaled to the body's mass.
    double area = 0, cx = 0, cy = 0, inertiaAtOrigin = 0;
    for (const Collider* c : pb.colliders) {
        if (c->mIsTrigger) continue;
        const ColliderShape& s = c->mShape;
        double a, own;
        if (s.kind == ColliderShape::Kind::Circle) {
            double r = s.radius;
            a = kPi * r * r;
            own = 0.5 * a * r * r;
        } else {
            double w = 2.0 * s.halfSize.x, h = 2.0 * s.halfSize.y;
            a = w * h;
            own = a * (w * w + h * h) / 12.0;
        }
        area += a;
        cx += a * s.center.x;
        cy += a * s.center.y;
        // Parallel axis rule: moves the shape's own inertia to the body's origin, so that shapes
        // can be summed. A box's angle plays no part, since turning it in the plane does not
        // change its inertia about its centre.
        inertiaAtOrigin += own + a * (double(s.center.x) * s.center.x + double(s.center.y) * s.center.y);
    }
    const double m = rb->mMass;
    double comX = 0, comY = 0, inertia;
    if (area > 1e-12) {
        comX = cx / area;
        comY = cy / area;
        inertia = (inertiaAtOrigin - area * (comX * comX + comY * comY)) * (m / area);
    } else {
        inertia = m;  // a ring of radius 1
    }
    if (rb->mCenterOfMass) {
        // A centre of mass set by hand moves the axis away from the natural centre, which adds m *
        // d * d: for mass 2 and a shift of 1, inertia grows by 2.
        double dx = comX - rb->mCenterOfMass->x, dy = comY - rb->mCenterOfMass->y;
        inertia += m * (dx * dx + dy * dy);
        comX = rb->mCenterOfMass->x;
        comY = rb->mCenterOfMass->y;
    }
    inertia *= rb->mInertiaScale;
    if (rb->mInertia) inertia = *rb->mInertia;
    // Box2D takes an inertia of 0 to mean that the body cannot be turned, so a small positive
    // value is kept. It applies to an inertia set by hand too.
    inertia = std::max(inertia, 1e-9 * m);
    b2MassData md;
    md.mass = static_cast<float>(m);
    md.center = b2Vec2(static_cast<float>(comX), static_cast<float>(comY));
    md.I = static_cast<float>(inertia + m * (comX * comX + comY * comY));
    pb.body->SetMassData(&md);
    // Kept about the centre of mass; BeforeStep uses it to turn angular accelerations into
    // torques.
    pb.inertia = static_cast<float>(inertia);
}

// Needs pb->body to exist. CreateFixture copies the shape, so the local shapes may go out of
// scope. The shape and layer are remembered, so that the next sync finds nothing to change.
void PhysicsWorld::AttachFixture(Collider* c, PhysicsBody* pb, const ColliderShape& shape) {
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (shape.kind == ColliderShape::Kind::Circle) {
        circle.m_p = ToB2(shape.center);
        circle.m_radius = shape.radius;
        def.shape = &circle;
    } else {
        box.SetAsBox(shape.halfSize.x, shape.halfSize.y, ToB2(shape.center), shape.angle);
        def.shape = &box;
    }
    def.density = 0.0f;  // mass is ours (ApplyMass)
    def.friction = c->mFriction;
    def.restitution = c->mBounciness;
    def.isSensor = c->mIsTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->mFixture = pb->body->CreateFixture(&def);
    c->mBody = pb;
    c->mShape = shape;
    c->mSyncedLayer = c->gameObject()->layer();
    pb->colliders.push_back(c);
    pb->massChanged = true;
}

// Brings one collider up to date: finds the body it belongs to, leaves the old one if that
// changed, computes its shape in the body's frame, then attaches, reshapes or refilters the
// fixture. Rigidbody poses must already have been read, as Sync does.
void PhysicsWorld::SyncCollider(Collider* c) {
    GameObject* go = c->gameObject();
    if (!c->mEnabled || !go->activeInHierarchy()) {
        if (c->mBody || c->mFixture) DetachCollider(c);
        return;
    }
    Rigidbody* owner = EffectiveOwner(FindRigidbodyAbove(go->transform()));
    PhysicsBody* target = owner ? owner->mBody.get() : c->mStaticBody.get();
    // Also covers the change between a static body and a rigidbody, in both directions. Detaching
    // destroys the static body, so none is left behind without a fixture.
    if (c->mBody && c->mBody != target) DetachCollider(c);
    if (!owner) {
        if (!c->mStaticBody) c->mStaticBody = std::make_unique<PhysicsBody>();
        target = c->mStaticBody.get();
        target->object = go;
        ReadPose(*target);
        if (!target->body) {
            if (!Finite(target->pos) || !std::isfinite(target->angle)) return;
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToB2(target->pos);
            def.angle = target->angle;
            def.userData.pointer = reinterpret_cast<uintptr_t>(target);
            target->body = mWorld->CreateBody(&def);
            target->syncedPos = target->pos;
            target->syncedAngle = target->angle;
        }
    }
    // The owner may have no body, for instance when its pose is not finite; the collider then
    // waits for a later sync.
    if (!target || !target->body) return;

    // The collider's pose in the body's frame. Direct children of the body's object (the balls of a
    // cluster) are read from their local pose, which is cheaper than the world round trip.
    Transform* t = go->transform();
    Transform* bt = target->object->transform();
    Vec2 relPos;
    float relAngle;
    Vec3 scale;
    if (t == bt) {
        relPos = {0, 0};
        relAngle = 0;
        scale = target->scale;
    } else if (t->parent() == bt) {
        Vec3 lp = t->localPosition();
        // Box2D bodies have no scale, so it goes into the offset: a child at local (0.5, 0) under
        // a scale of 2 sits at (1, 0) on the body.
        relPos = {lp.x * target->scale.x, lp.y * target->scale.y};
        relAngle = ZAngle(t->localRotation());
        scale = Vec3::Scale(target->scale, t->localScale());
    } else {
        // Takes the world offset and turns it back by the body's angle. For a body at (1, 1)
        // turned by 90 degrees and a collider at (1, 3), the offset (0, 2) becomes (2, 0) in the
        // body's frame.
        relPos = Rotate(t->position().xy() - target->pos, -target->angle);
        relAngle = WrapAngle(ZAngle(t->rotation()) - target->angle);
        scale = t->lossyScale();
    }
    // The scale is passed without its sign, so that a mirrored object does not hand over negative
    // sizes.
    ColliderShape shape = c->MakeShape(relPos, relAngle, {std::fabs(scale.x), std::fabs(scale.y)});
    if (!Finite(shape.center) || !std::isfinite(shape.angle)) {
        if (c->mFixture) DetachCollider(c);
        return;
    }

    if (!c->mFixture) {
        AttachFixture(c, target, shape);
    } else {
        if (!(shape == c->mShape)) {
            // Reshape in place: the fixture and its contacts survive, so a moving part of a body
            // does not report new touches.
            b2Shape* s = c->mFixture->GetShape();
            // The casts rely on a collider keeping its kind for as long as its fixture lives; a
            // change of kind would need a new fixture.
            if (shape.kind == ColliderShape::Kind::Circle) {
                auto* circle = static_cast<b2CircleShape*>(s);
                circle->m_p = ToB2(shape.center);
                circle->m_radius = shape.radius;
            } else {
                static_cast<b2PolygonShape*>(s)->SetAsBox(shape.halfSize.x, shape.halfSize.y, ToB2(shape.center),
                                                          shape.angle);
            }
            c->mShape = shape;
            target->shapesChanged = true;
            if (!c->mIsTrigger) target->massChanged = true;
        }
        int layer = go->layer();
        if (layer != c->mSyncedLayer) {
            c->mSyncedLayer = layer;
            // Refilter only marks the pairs. New ones are looked for once at the end of Sync,
            // after all colliders have been handled.
            c->mFixture->Refilter();
            mRefiltered = true;
        }
    }
    // Static bodies are pushed here, because the last loop of Sync visits rigidbodies only.
    if (!owner) PushPose(*target);
}

// The order of the three passes matters. Bodies are made, dropped and their poses read first, so
// that colliders find the right owner and frame; poses and mass are pushed last, when the shapes
// are final and each body's mass is computed once for all its collider changes.
void PhysicsWorld::Sync() {
    for (Rigidbody* rb : mRigidbodies) {
        PhysicsBody& pb = *rb->mBody;
        bool wants = rb->gameObject()->activeInHierarchy() && EffectiveOwner(rb) == rb;
        if (wants && !pb.body)
            MakeBody(rb);
        else if (!wants && pb.body)
            DestroyBody(rb);
        if (pb.body) ReadPose(pb);
    }
    for (Collider* c : mColliders) SyncCollider(c);
    for (Rigidbody* rb : mRigidbodies) {
        PhysicsBody& pb = *rb->mBody;
        if (!pb.body) continue;
        PushPose(pb);
        FlushMass(pb);
    }
    if (mRefiltered) FindNewContacts();
}

void PhysicsWorld::FindNewContacts() {
    // Box2D pairs refiltered proxies only at the end of the next step; pair them now so that a change
    // of layer or of the matrix takes effect in the very next step.
    mRefiltered = false;
    const_cast<b2ContactManager&>(mWorld->GetContactManager()).FindNewContacts();
}

// ---- collision matrix ----

void PhysicsWorld::SetIgnore(int a, int b, bool ignore) {
    auto set = [&](int row, int col) {
        if (ignore)
            mIgnore[row] |= 1u << col;
        else
            mIgnore[row] &= ~(1u << col);
    };
    set(a, b);
    set(b, a);
    for (Collider* c : mColliders)
        if (c->mFixture) c->mFixture->Refilter();
    FindNewContacts();
}

bool PhysicsWorld::Ignores(int a, int b) const {
    // Layers outside the matrix are never ignored, so they collide with everything.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (mIgnore[a] >> b) & 1u;
}

// ---- stepping ----

void PhysicsWorld::BeforeStep(Rigidbody* rb, float dt) {
    PhysicsBody& pb = *rb->mBody;
    b2Body* b = pb.body;
    if (b && b->GetType() == b2_dynamicBody) {
        const float mass = b->GetMass();
        const b2Vec2 center = b->GetWorldCenter();
        for (const auto& f : rb->mForces) {
            if (f.ignoreMass) {
                // With ignoreMass the value is an acceleration. At a point, the torque is scaled
                // by inertia so that the turn is independent of mass as well: (0, 3) applied 0.5
                // to the right of the centre gives an angular acceleration of 1.5 for any body
                // free to turn.
                b->ApplyForceToCenter(ToB2(f.force * mass), true);
                if (f.atPoint) {
                    Vec2 r = f.point - FromB2(center);
                    b->ApplyTorque(pb.inertia * Cross(r, f.force), true);
                }
            } else if (f.atPoint) {
                b->ApplyForce(ToB2(f.force), ToB2(f.point), true);
            } else {
                b->ApplyForceToCenter(ToB2(f.force), true);
            }
        }
        float torque = rb->mTorque + rb->mAngularAcceleration * pb.inertia;
        // The test for 0 matters: ApplyTorque wakes the body, so calling it every step would never
        // let a body sleep.
        if (torque != 0.0f) b->ApplyTorque(torque, true);
    }
    rb->mForces.clear();
    rb->mTorque = 0;
    rb->mAngularAcceleration = 0;

    if (b && b->GetType() == b2_kinematicBody && (rb->mMoveTarget || rb->mMoveAngle)) {
        // Travel there within the step, so the way is swept and dynamic bodies get pushed.
        Vec2 target = rb->mMoveTarget.value_or(FromB2(b->GetPosition()));
        float angle = rb->mMoveAngle.value_or(b->GetAngle());
        // From x = 1 to x = 1.5 in a step of 0.02 this gives a speed of 25. The turn takes the
        // short way: from 3.0 to -3.0 radians it goes about 0.28 forward, not 6 back.
        b->SetLinearVelocity(ToB2((target - FromB2(b->GetPosition())) / dt));
        b->SetAngularVelocity(WrapAngle(angle - b->GetAngle()) / dt);
    } else {
        // Targets are dropped for bodies that are not kinematic, so a target that AfterStep finds
        // on a body is one it travelled to in this step.
        rb->mMoveTarget.reset();
        rb->mMoveAngle.reset();
    }
}

void PhysicsWorld::AfterStep(float /*dt*/) {
    auto& moved = mMoved;
    moved.clear();
    for (size_t i = 0; i < mRigidbodies.size(); ++i) {
        Rigidbody* rb = mRigidbodies[i];
        PhysicsBody& pb = *rb->mBody;
        b2Body* b = pb.body;
        if (!b || b->GetType() == b2_staticBody) continue;
        if (rb->mMoveTarget || rb->mMoveAngle) {
            Vec2 target = rb->mMoveTarget.value_or(FromB2(b->GetPosition()));
            float angle = rb->mMoveAngle ? *rb->mMoveAngle : b->GetAngle();
            // Lands exactly on the target, whatever rounding or Box2D's limit on travel per step
            // left over, and then stops the body, or it would coast on in the next step.
            b->SetTransform(ToB2(target), angle);
            b->SetLinearVelocity(b2Vec2(0, 0));
            b->SetAngularVelocity(0);
            rb->mMoveTarget.reset();
            rb->mMoveAngle.reset();
        }
        if (pb.anchor) {
            bool fx = HasAny(rb->mConstraints, RigidbodyConstraints::FreezePositionX);
            bool fy = HasAny(rb->mConstraints, RigidbodyConstraints::FreezePositionY);
            b2Vec2 p = b->GetPosition(), a = pb.anchor->GetPosition();
            // The joint holds the frozen axes only approximately. Any drift is taken back on those
            // axes alone; the free one keeps its value.
            b2Vec2 pinned(fx ? a.x : p.x, fy ? a.y : p.y);
            if (std::fabs(pinned.x - p.x) > kPinDrift || std::fabs(pinned.y - p.y) > kPinDrift)
                b->SetTransform(pinned, b->GetAngle());
        }
        float w = b->GetAngularVelocity();
        // Limits the speed but keeps the direction: with a limit of 7, -9 becomes -7.
        if (std::fabs(w) > rb->mMaxAngularVelocity) b->SetAngularVelocity(std::copysign(rb->mMaxAngularVelocity, w));
        if (!SamePose(FromB2(b->GetPosition()), b->GetAngle(), pb.syncedPos, pb.syncedAngle))
            moved.emplace_back(Depth(pb.object->transform()), i, rb);
    }
    // Parents first, so that a child body's world pose is set after its parent moved; the place in
    // the list keeps the order among equals without a stable sort's scratch memory.
    std::sort(moved.begin(), moved.end());
    for (auto& [depth, order, rb] : moved) {
        PhysicsBody& pb = *rb->mBody;
        b2Body* b = pb.body;
        Transform* t = pb.object->transform();
        Vec3 current = t->position();
        Vec2 p = FromB2(b->GetPosition());
        // A frozen axis keeps the transform's own value, so rounding in the body's position cannot
        // creep into it step by step.
        if (HasAny(rb->mConstraints, RigidbodyConstraints::FreezePositionX) && pb.anchor) p.x = current.x;
        if (HasAny(rb->mConstraints, RigidbodyConstraints::FreezePositionY) && pb.anchor) p.y = current.y;
        // Position and rotation are written separately and only when they changed, so a body that
        // merely slides keeps its rotation untouched, including any tilt out of the plane. The z
        // position is left as it was.
        if (std::fabs(p.x - pb.syncedPos.x) > kPoseEpsilon || std::fabs(p.y - pb.syncedPos.y) > kPoseEpsilon)
            t->SetPosition({p.x, p.y, current.z});
        if (std::fabs(WrapAngle(b->GetAngle() - pb.syncedAngle)) > kPoseEpsilon)
            t->SetRotation(Quat::AngleAxis(b->GetAngle() * kRad2Deg, {0, 0, 1}));
        // Read back from the transform and not taken from the body: the way through the parents
        // may round the values, and the next Sync compares with what the transform returns.
        pb.syncedPos = t->position().xy();
        pb.syncedAngle = ZAngle(t->rotation());
    }
}

// Steps may not nest, neither inside a step nor from a contact callback. The sync comes before the
// forces, because it may create the very bodies they are meant for.
void PhysicsWorld::Simulate(float dt) {
    if (mStepping || mDispatching) {
        Log::Warning("Physics:A step was asked for inside a step or a contact report; ignored");
        return;
    }
    // Written as a negated comparison so that NaN is refused along with 0 and negative values.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    mStepping = true;
    Sync();
    for (Rigidbody* rb : mRigidbodies) BeforeStep(rb, dt);
    mWorld->Step(dt, velocityIterations, positionIterations);
    AfterStep(dt);
    mStepping = false;
    Dispatch();
}

// ---- contacts ----

void PhysicsWorld::OnContact(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;
    Collider* ca = ColliderOf(fa);
    Collider* cb = ColliderOf(fb);
    if (!ca || !cb) return;
    const b2Body* ba = fa->GetBody();
    const b2Body* bb = fb->GetBody();

    ContactEvent ev;
    ev.begin = begin;
    ev.a = Ptr<Collider>(ca);
    ev.b = Ptr<Collider>(cb);
    int points = contact->GetManifold()->pointCount;
    if (points > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        b2Vec2 p = points == 2 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
        ev.point = FromB2(p);
        ev.normal = FromB2(wm.normal);
        ev.relativeVelocity = FromB2(bb->GetLinearVelocityFromWorldPoint(p) - ba->GetLinearVelocityFromWorldPoint(p));
    } else {
        // Without contact points, as is usual when a touch ends, the midpoint between the centres
        // of mass stands in; normal and relative velocity keep their default values.
        ev.point = FromB2(0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter()));
    }

    // The objects of the bodies hear of the first touch and the last release between the two bodies.
    std::pair<const b2Body*, const b2Body*> key = ba < bb ? std::pair(ba, bb) : std::pair(bb, ba);
    bool edge = false;
    if (begin) {
        edge = mBodyPairTouches[key]++ == 0;
    } else if (auto it = mBodyPairTouches.find(key); it != mBodyPairTouches.end()) {
        if (--it->second <= 0) {
            mBodyPairTouches.erase(it);
            edge = true;
        }
    }
    if (edge) {
        if (PhysicsBody* pa = PhysicsBodyOf(ba)) ev.bodyObjectA = Ptr<GameObject>(pa->object);
        if (PhysicsBody* pb = PhysicsBodyOf(bb)) ev.bodyObjectB = Ptr<GameObject>(pb->object);
    }
    mEvents.push_back(std::move(ev));
}

// Reports each event to both sides, with normal and velocity reversed for the second. The flag
// makes Simulate refuse a step asked for from a callback.
void PhysicsWorld::Dispatch() {
    if (mEvents.empty()) return;
    mDispatching = true;
    std::vector<ContactEvent> events;
    events.swap(mEvents);  // reports may end contacts; those wait for the next step
    for (const ContactEvent& ev : events) {
        Deliver(ev.a, ev.b, ev.bodyObjectA, ev.begin, ev.point, ev.normal, ev.relativeVelocity);
        Deliver(ev.b, ev.a, ev.bodyObjectB, ev.begin, ev.point, -ev.normal, -ev.relativeVelocity);
    }
    mDispatching = false;
}

void PhysicsWorld::Deliver(const Ptr<Collider>& self, const Ptr<Collider>& other, const Ptr<GameObject>& bodyObject,
                           bool begin, Vec2 point, Vec2 normal, Vec2 relativeVelocity) {
    Collider* selfCollider = self.get();
    Collider* otherCollider = other.get();
    // An ending touch is still reported when the other collider is gone; the Collision then
    // carries an empty object and collider, which receivers must expect.
    if (begin && (!selfCollider || !otherCollider)) return;  // gone before it could be told
    Collision collision;
    collision.gameObject = otherCollider ? Ptr<GameObject>(otherCollider->gameObject()) : Ptr<GameObject>();
    collision.collider = otherCollider ? Ptr<Component>(otherCollider) : Ptr<Component>();
    collision.point = point;
    collision.normal = normal;
    collision.relativeVelocity = relativeVelocity;

    GameObject* targets[2] = {selfCollider ? selfCollider->gameObject() : nullptr, bodyObject.get()};
    // When the collider sits on the body's own object, both targets are the same and it must be
    // told only once.
    if (targets[1] == targets[0]) targets[1] = nullptr;
    for (GameObject* go : targets) {
        if (!go) continue;
        Ptr<GameObject> target(go);
        // The receivers are collected before any is called, because a callback may add or remove
        // components while the list is being walked. For the same reason, the object and each
        // receiver are checked again before every call.
        std::vector<Ptr<Behaviour>> receivers;
        for (auto& comp : go->components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b->IsAlive()) receivers.emplace_back(b);
        for (auto& receiver : receivers) {
            if (!target || !target->activeInHierarchy()) break;
            Behaviour* b = receiver.get();
            if (!b || !b->enabled()) continue;
            if (begin)
                World::Guard("OnCollisionEnter", [&] { b->OnCollisionEnter(collision); });
            else
                World::Guard("OnCollisionExit", [&] { b->OnCollisionExit(collision); });
        }
    }
}

}  // namespace engine
