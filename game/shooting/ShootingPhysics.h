#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

// Every physics call of the shooting code goes through here: the casts of the aiming line, the
// flying ball and the punishment balls, the wall bodies, and keeping thrown balls out of contacts.
class ShootingPhysics {
public:
    struct Hit {
        engine::Vec3 point;  // in the cast's plane (z of the origin)
        float distance = 0;
        engine::Ptr<engine::GameObject> gameObject;  // the object of the collider that was hit
    };

    // Mask of the named layers; each name is defined as a layer if it is new.
    static uint32_t Mask(std::initializer_list<std::string_view> layerNames);
    // Index of a named layer, defined if new.
    static int Layer(std::string_view layerName);

    static std::optional<Hit> Raycast(engine::Vec3 origin, engine::Vec3 direction, float maxDistance, uint32_t mask);
    // Nearest first; colliders already overlapped at the origin come first with distance 0.
    static std::vector<Hit> SphereCastAll(engine::Vec3 origin, float radius, engine::Vec3 direction,
                                          float maxDistance, uint32_t mask);

    // Objects on layer "FlyBall" are moved by hand and find their touches by casts. Their bodies must
    // not push the cluster, so that layer takes part in no contacts.
    static void KeepFlyBallsOutOfContacts();

    // A static box collider of `size` on the object (the wall bodies).
    static void AddStaticBox(engine::GameObject* obj, engine::Vec2 size);
};

}  // namespace game
