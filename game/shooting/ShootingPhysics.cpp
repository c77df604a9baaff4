/*
 * Wraps the engine's physics queries for the shooting code. Layer names become layer indices and
 * then bits, which make up the mask that both casts take. Engine results are copied into Hit
 * records, and a result without a game object is dropped, so every hit handed out had its object
 * when the cast returned.
 */
#include "game/shooting/ShootingPhysics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace game {

uint32_t ShootingPhysics::Mask(std::initializer_list<std::string_view> layerNames) {
    uint32_t mask = 0;
    // One bit per layer: indices 3 and 5 give 8 + 32 = 40. A repeated name changes nothing, and an
    // empty list gives 0.
    for (std::string_view name : layerNames) mask |= 1u << Layer(name);
    return mask;
}

int ShootingPhysics::Layer(std::string_view layerName) { return engine::Layers::Define(layerName); }

namespace {

ShootingPhysics::Hit ToHit(const engine::RaycastHit& h) {
    ShootingPhysics::Hit hit;
    hit.point = h.point;
    hit.distance = h.distance;
    hit.gameObject = h.gameObject;
    return hit;
}

}  // namespace

std::optional<ShootingPhysics::Hit> ShootingPhysics::Raycast(engine::Vec3 origin, engine::Vec3 direction,
                                                             float maxDistance, uint32_t mask) {
    auto h = engine::Physics::Raycast(origin, direction, maxDistance, mask);
    if (!h || !h->gameObject) return std::nullopt;
    return ToHit(*h);
}

std::vector<ShootingPhysics::Hit> ShootingPhysics::SphereCastAll(engine::Vec3 origin, float radius,
                                                                 engine::Vec3 direction, float maxDistance,
                                                                 uint32_t mask) {
    std::vector<Hit> hits;
    // Keeps the engine's order; dropping entries does not disturb it.
    for (const auto& h : engine::Physics::SphereCastAll(origin, radius, direction, maxDistance, mask))
        if (h.gameObject) hits.push_back(ToHit(h));
    return hits;
}

void ShootingPhysics::KeepFlyBallsOutOfContacts() {
    const int fly = Layer("FlyBall");
    // The loop also meets the layer itself, so two thrown balls do not touch each other either.
    // Pairs already ignored are left alone, so a repeated call changes nothing.
    for (int other = 0; other < engine::Layers::kMaxLayers; ++other)
        if (!engine::Physics::GetIgnoreLayerCollision(fly, other)) engine::Physics::IgnoreLayerCollision(fly, other);
}

void ShootingPhysics::AddStaticBox(engine::GameObject* obj, engine::Vec2 size) {
    if (!obj) return;
    // A collider already on the object is reused, so a second call resizes it instead of adding
    // another.
    auto* box = obj->GetComponent<engine::BoxCollider>();
    if (!box) box = obj->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    // A wall only tells of a touch: shoving the cluster back would turn it and carry other balls off.
    box->SetBlocks(false);
}

}  // namespace game
