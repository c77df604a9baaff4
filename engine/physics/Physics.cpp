/*
 * Answers ray, circle sweep and overlap queries, and forwards settings, stepping and syncing to
 * the physics world. A query turns away unusable input, syncs the world, gathers fixtures, filters
 * them by layer and trigger setting, and sorts by distance, so the single-result forms just take
 * the front. Rays use Box2D's own ray cast, while sweeps and overlaps take candidates from a
 * bounding-box query and then measure the exact shapes. The sync has to come before the gathering,
 * or moved objects would be tested at their old poses.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQuery.h"

namespace engine {
namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The range test comes before the shift because shifting a 32-bit value by 32 or more is
// undefined. Layer 5 passes with mask 0x20, since 0x20 >> 5 leaves the lowest bit set.
bool InMask(const Collider* c, uint32_t mask, bool hitTriggers) {
    if (!c || !c->gameObject()) return false;
    if (c->isTrigger() && !hitTriggers) return false;
    int layer = c->gameObject()->layer();
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

RaycastHit MakeHit(Collider* c, Vec2 point, Vec2 normal, float distance, float z) {
    RaycastHit hit;
    hit.point = {point.x, point.y, z};
    hit.normal = {normal.x, normal.y, 0};
    hit.distance = distance;
    hit.collider = Ptr<Collider>(c);
    hit.gameObject = Ptr<GameObject>(c->gameObject());
    hit.rigidbody = Ptr<Rigidbody>(c->attachedRigidbody());
    return hit;
}

// The stable sort keeps hits at equal distance, such as several overlaps at 0, in the order they
// were gathered.
void SortByDistance(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// Box2D reports fixtures along a ray in no particular order and takes its next move from the
// returned value: -1 ignores the fixture, a fraction cuts the ray short there, and 1 carries on at
// full length.
class RayCollector : public b2RayCastCallback {
public:
    RayCollector(uint32_t mask, bool triggers, float length, float z, bool all)
        : mMask(mask), mTriggers(triggers), mLength(length), mZ(z), mAll(all) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider* c = ColliderOf(fixture);
        if (!InMask(c, mMask, mTriggers)) return -1.0f;  // not there for this ray
        RaycastHit hit = MakeHit(c, FromB2(point), FromB2(normal), fraction * mLength, mZ);
        if (mAll) {
            hits.push_back(std::move(hit));
            return 1.0f;
        }
        // Replaces the earlier hit, so the list holds one at most. After a hit at fraction 0.6 the
        // ray ends there, and only something nearer, say at 0.3, can take its place.
        hits.assign(1, std::move(hit));
        return fraction;  // only nearer hits from now on
    }
    std::vector<RaycastHit> hits;

private:
    uint32_t mMask;
    bool mTriggers;
    float mLength, mZ;
    bool mAll;
};

// Gathers candidates only: Box2D compares slightly enlarged bounding boxes, so callers must still
// measure the real shape.
class BoxCollector : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override {
        fixtures.push_back(fixture);
        // True keeps the query going; false would end it at the first fixture.
        return true;
    }
    std::vector<b2Fixture*> fixtures;
};

std::vector<b2Fixture*> FixturesNear(PhysicsWorld& w, Vec2 lo, Vec2 hi) {
    BoxCollector collector;
    b2AABB box;
    box.lowerBound = ToB2(lo);
    box.upperBound = ToB2(hi);
    w.world().QueryAABB(&collector, box);
    return std::move(collector.fixtures);
}

std::vector<RaycastHit> Ray(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, bool all) {
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) return {};
    Vec2 d = direction.xy().Normalized();
    // An infinite distance is accepted and comes down to the cap here; NaN was turned away above.
    float length = std::min(maxDistance, Physics::kMaxQueryDistance);
    // Box2D asserts that a ray has some length, so a zero direction or a distance of 0 or less has
    // to end here.
    if (d.SqrLength() == 0 || !(length > 0)) return {};
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncForQuery();
    RayCollector collector(mask, w.hitTriggers, length, origin.z, all);
    Vec2 from = origin.xy();
    w.world().RayCast(&collector, ToB2(from), ToB2(from + d * length));
    SortByDistance(collector.hits);
    return std::move(collector.hits);
}

std::vector<RaycastHit> Sweep(Vec3 origin, float radius, Vec3 direction, float maxDistance, uint32_t mask,
                              bool withOverlaps) {
    if (!Finite(origin) || !Finite(direction) || !std::isfinite(radius) || std::isnan(maxDistance)) return {};
    radius = std::max(0.0f, radius);
    Vec2 d = direction.xy().Normalized();
    float length = std::clamp(maxDistance, 0.0f, Physics::kMaxQueryDistance);
    // With no direction the sweep stays at the origin and becomes a plain overlap test, which
    // yields hits only if withOverlaps is set.
    if (d.SqrLength() == 0) length = 0;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncForQuery();
    Vec2 from = origin.xy(), to = from + d * length;
    // The box must hold the circle at both ends of its path: moving from x = 0 to x = 10 with
    // radius 1, it spans -1 to 11.
    Vec2 lo{std::min(from.x, to.x) - radius, std::min(from.y, to.y) - radius};
    Vec2 hi{std::max(from.x, to.x) + radius, std::max(from.y, to.y) + radius};
    std::vector<RaycastHit> hits;
    for (b2Fixture* f : FixturesNear(w, lo, hi)) {
        Collider* c = ColliderOf(f);
        if (!InMask(c, mask, w.hitTriggers)) continue;
        shape_query::WorldShape shape = shape_query::FromFixture(f);
        // Touching exactly at the radius already counts as an overlap. Such a collider is reported
        // at distance 0 or dropped, but never swept, so it cannot appear twice.
        if (shape_query::Distance(from, shape) <= radius) {
            if (withOverlaps) hits.push_back(MakeHit(c, shape_query::ClosestPoint(from, shape), -d, 0.0f, origin.z));
            continue;
        }
        shape_query::SweepHit sweep;
        if (length > 0 && shape_query::Sweep(from, radius, d, length, shape, sweep))
            hits.push_back(MakeHit(c, sweep.point, sweep.normal, sweep.distance, origin.z));
    }
    SortByDistance(hits);
    return hits;
}

}  // namespace

// Null when the hit holds no object, as in a default-made one.
Transform* RaycastHit::transform() const {
    GameObject* go = gameObject.get();
    return go ? go->transform() : nullptr;
}

Vec2 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(Vec2 gravity) { PhysicsWorld::Get().SetGravity(gravity); }

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Both layers are checked before anything is set, so a bad pair is logged and leaves the
    // matrix unchanged.
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        Log::Error("Physics:IgnoreLayerCollision:layer out of range: " + std::to_string(layerA) + ", " +
                   std::to_string(layerB));
        return;
    }
    PhysicsWorld::Get().SetIgnore(layerA, layerB, ignore);
}

void Physics::IgnoreLayerCollision(std::string_view layerA, std::string_view layerB, bool ignore) {
    // Whatever Define returns still goes through the range check of the integer overload.
    IgnoreLayerCollision(Layers::Define(layerA), Layers::Define(layerB), ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) { return PhysicsWorld::Get().Ignores(layerA, layerB); }

bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().hitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().hitTriggers = hit; }
bool Physics::autoSyncTransforms() { return PhysicsWorld::Get().autoSync; }
void Physics::SetAutoSyncTransforms(bool autoSync) { PhysicsWorld::Get().autoSync = autoSync; }

void Physics::SetSolverIterations(int velocityIterations, int positionIterations) {
    PhysicsWorld& w = PhysicsWorld::Get();
    // At least one iteration of each kind remains, so a request for 0 becomes 1; the upper limit
    // bounds the cost of a step.
    w.velocityIterations = std::clamp(velocityIterations, 1, 100);
    w.positionIterations = std::clamp(positionIterations, 1, 100);
}

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) {
    auto hits = Ray(origin, direction, maxDistance, layerMask, false);
    if (hits.empty()) return std::nullopt;
    return std::move(hits.front());
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) {
    return Ray(origin, direction, maxDistance, layerMask, true);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               uint32_t layerMask) {
    return Sweep(origin, radius, direction, maxDistance, layerMask, true);
}

std::optional<RaycastHit> Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                              uint32_t layerMask) {
    // Overlaps are left out, so the front is the first collider the circle reaches by moving.
    auto hits = Sweep(origin, radius, direction, maxDistance, layerMask, false);
    if (hits.empty()) return std::nullopt;
    return std::move(hits.front());
}

std::vector<Collider*> Physics::OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask) {
    if (!engine::Finite(point) || !std::isfinite(radius)) return {};
    radius = std::max(0.0f, radius);
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncForQuery();
    std::vector<std::pair<float, Collider*>> found;
    for (b2Fixture* f : FixturesNear(w, point - Vec2{radius, radius}, point + Vec2{radius, radius})) {
        Collider* c = ColliderOf(f);
        if (!InMask(c, layerMask, w.hitTriggers)) continue;
        float d = shape_query::Distance(point, shape_query::FromFixture(f));
        // A shape in a corner of the query box can lie outside the circle: with radius 1, a
        // nearest point at (0.9, 0.9) from the centre is about 1.27 away and is dropped.
        if (d <= radius) found.emplace_back(d, c);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (auto& [d, c] : found) out.push_back(c);
    return out;
}

Collider* Physics::OverlapCircle(Vec2 point, float radius, uint32_t layerMask) {
    auto all = OverlapCircleAll(point, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

// With radius 0 the query box shrinks to the point, and only shapes at distance 0 from it remain.
Collider* Physics::OverlapPoint(Vec2 point, uint32_t layerMask) { return OverlapCircle(point, 0.0f, layerMask); }

void Physics::Simulate(float dt) { PhysicsWorld::Get().Simulate(dt); }
void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }

int Physics::BodyCount() {
    // Works without a world: Find may give null, and the count is then 0.
    PhysicsWorld* w = PhysicsWorld::Find();
    return w ? w->world().GetBodyCount() : 0;
}

int Physics::FixtureCount() {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w) return 0;
    int n = 0;
    // Box2D keeps no fixture total, so this walks the fixture list of each body, and its cost
    // grows with the scene.
    for (b2Body* b = w->world().GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

}  // namespace engine
