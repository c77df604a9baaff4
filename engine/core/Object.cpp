/*
 * Gives each object its id and shared life flag, and passes requests for destruction on to the
 * world.
 */
#include "engine/core/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
uint64_t gNextId = 1;
}

Object::Object() : mId(gNextId++), mAlive(std::make_shared<bool>(true)) {}

// Handles share ownership of the flag, so they can still read it after the object is gone.
Object::~Object() { *mAlive = false; }

void Object::Destroy(Object* obj, float delay) {
    if (obj && obj->IsAlive()) World::QueueDestroy(obj, delay);
}

void Object::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    obj->transform()->root()->gameObject()->mDontDestroyOnLoad = true;
}

}  // namespace engine
