#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Component;

// What a component learns about a contact that has just begun.
struct Collision {
    Ptr<GameObject> gameObject;  // the other object
    Ptr<Component> collider;     // the other collider
    Vec2 point;                  // a contact point in world space
    Vec2 normal;                 // from this object towards the other
    Vec2 relativeVelocity;
};

}  // namespace engine
