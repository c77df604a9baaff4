/*
 * Sets up the bodies of the field's balls and centre and later changes them. Balls start out
 * kinematic and the centre dynamic, so forces act on the centre alone; StartFall turns a ball's
 * own body into a dynamic one when the ball leaves the field.
 */
#include "game/field/FieldPhysics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"

#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void FieldPhysics::AddBallBody(engine::GameObject* ball, float radius) {
    ball->SetLayer(engine::Layers::Define("Ball"));
    auto* rb = ball->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    auto* col = ball->AddComponent<engine::CircleCollider>();
    col->SetRadius(radius);
}

void FieldPhysics::AddCenterBody(engine::GameObject* center, float radius, float angularDrag, float inertiaScale) {
    center->SetLayer(engine::Layers::Define("BallCenter"));
    auto* rb = center->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetIsKinematic(false);
    rb->SetAngularDrag(angularDrag);
    // The weight sits in the centre piece: the cluster turns about its pin however the balls lie.
    rb->SetCenterOfMass({0, 0});
    rb->SetInertiaScale(inertiaScale);
    // With position and the X and Y axes frozen, turning about Z is the one movement left.
    rb->SetConstraints(engine::RigidbodyConstraints::FreezePosition | engine::RigidbodyConstraints::FreezeRotationX |
                       engine::RigidbodyConstraints::FreezeRotationY);
    auto* col = center->AddComponent<engine::CircleCollider>();
    col->SetRadius(radius);
}

void FieldPhysics::StartFall(engine::GameObject* ball, engine::Vec2 direction, float force) {
    auto* rb = ball->GetComponent<engine::Rigidbody>();
    // A field ball already has its kinematic body, which is reused; a new one is added just when
    // there is none.
    if (!rb) rb = ball->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(true);
    rb->SetIsKinematic(false);
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    // It falls through everything: a falling ball that knocked the cluster would turn it.
    if (auto* col = ball->GetComponent<engine::CircleCollider>()) col->SetIsTrigger(true);
    // The length of direction scales the push, so callers pass a unit vector to get exactly force.
    rb->AddForce(engine::Vec3{direction.x * force, direction.y * force, 0}, engine::ForceMode::Force);
}

void FieldPhysics::SetBodyMass(engine::GameObject* obj, float mass) {
    // A null object or one without a body is ignored.
    if (auto* rb = obj ? obj->GetComponent<engine::Rigidbody>() : nullptr) rb->SetMass(mass);
}


}  // namespace game
