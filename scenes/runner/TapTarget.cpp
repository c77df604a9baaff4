/*
 * Finds the object a scripted tap names and works out where on the screen to tap it. Find picks
 * the object by name or path ending, and ScreenCentre turns it into a point, or nullopt when there
 * is no object or no main camera for a world object.
 */
#include "scenes/runner/TapTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

using namespace engine;

std::string TapTarget::PathOf(const GameObject* go) {
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

GameObject* TapTarget::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    for (GameObject* go : GameObject::AllObjects()) {
        if (!go->activeInHierarchy()) continue;
        if (go->name() == name) return go;
        // The match must start right after a slash: "Level_2" fits "Route_1/Level_2" but not
        // "Route_1/BigLevel_2". The size test keeps the index of that slash from wrapping below
        // zero.
        const std::string path = PathOf(go);
        if (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
            path[path.size() - name.size() - 1] == '/')
            return go;
    }
    return nullptr;
}

std::optional<Vec2> TapTarget::ScreenCentre(GameObject* go) {
    if (!go) return std::nullopt;
    if (auto* rect = RectTransform::Of(go)) {
        Vec3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 are taken as diagonal opposites, so their midpoint is the centre even of
        // a turned rectangle.
        return UI::WorldToScreenPoint(UI::EventCameraOf(rect), (corners[0] + corners[2]) * 0.5f);
    }
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    Vec3 world = go->transform()->position();
    if (auto* sr = go->GetComponent<SpriteRenderer>()) world = sr->bounds().center;
    Vec3 s = cam->WorldToScreenPoint(world);
    return Vec2{s.x, s.y};
}
