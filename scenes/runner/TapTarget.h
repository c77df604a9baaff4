#pragma once
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

// What a scripted tap by name aims at.
class TapTarget {
public:
    // The first active object whose name is `name` or whose path from its root ends with "/" + `name`
    // ("StartBtn", "Route_2/Level_3"); null when there is none.
    static engine::GameObject* Find(const std::string& name);
    // The screen point at the centre of what the object shows: its rectangle for a UI object, its
    // sprite for a world object, else its position.
    static std::optional<engine::Vec2> ScreenCentre(engine::GameObject* go);
    static std::string PathOf(const engine::GameObject* go);
};
