#include "game/field/FieldPhysics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"

#if __has_include("engine/physics/Rigidbody.h")
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#define OV_FIELD_HAS_PHYSICS 1
#else
#define OV_FIELD_HAS_PHYSICS 0
#endif

namespace game {

bool FieldPhysics::Available() { return OV_FIELD_HAS_PHYSICS != 0; }

#if OV_FIELD_HAS_PHYSICS

void FieldPhysics::AddBallBody(engine::GameObject* ball, float radius) {
    ball->SetLayer(engine::Layers::Define("Ball"));
    auto* rb = ball->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    auto* col = ball->AddComponent<engine::CircleCollider>();
    col->SetRadius(radius);
}

void FieldPhysics::AddCenterBody(engine::GameObject* center, float radius, float angularDrag) {
    center->SetLayer(engine::Layers::Define("BallCenter"));
    auto* rb = center->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetIsKinematic(false);
    rb->SetAngularDrag(angularDrag);
    rb->SetConstraints(engine::RigidbodyConstraints::FreezePosition | engine::RigidbodyConstraints::FreezeRotationX |
                       engine::RigidbodyConstraints::FreezeRotationY);
    auto* col = center->AddComponent<engine::CircleCollider>();
    col->SetRadius(radius);
}

void FieldPhysics::StartFall(engine::GameObject* ball, engine::Vec2 direction, float force) {
    auto* rb = ball->GetComponent<engine::Rigidbody>();
    if (!rb) rb = ball->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(true);
    rb->SetIsKinematic(false);
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    rb->AddForce(engine::Vec3{direction.x * force, direction.y * force, 0}, engine::ForceMode::Force);
}

void FieldPhysics::SetBodyMass(engine::GameObject* obj, float mass) {
    if (auto* rb = obj ? obj->GetComponent<engine::Rigidbody>() : nullptr) rb->SetMass(mass);
}

#else

void FieldPhysics::AddBallBody(engine::GameObject* ball, float) { ball->SetLayer(engine::Layers::Define("Ball")); }

void FieldPhysics::AddCenterBody(engine::GameObject* center, float, float) {
    center->SetLayer(engine::Layers::Define("BallCenter"));
}

void FieldPhysics::StartFall(engine::GameObject*, engine::Vec2, float) {}

void FieldPhysics::SetBodyMass(engine::GameObject*, float) {}

#endif

}  // namespace game
