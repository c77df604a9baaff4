/*
 * Static helpers for loading resources by path, formatting times, asking whether the pointer is
 * over the interface, and measuring an object on screen. The loaders share ResourcePath and log a
 * miss before returning an empty result, so callers must still check it.
 */
#include "game/ui/H.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace game {

// "icon" with sub-path "ui" gives "ui/icon"; without a sub-path the name is used alone.
std::string H::ResourcePath(std::string_view resourceName, std::string_view subPath) {
    if (subPath.empty()) return std::string(resourceName);
    std::string path(subPath);
    path += '/';
    path += resourceName;
    return path;
}

std::optional<std::string> H::GetResource(std::string_view resourceName, std::string_view subPath) {
    std::string path = ResourcePath(resourceName, subPath);
    auto text = engine::Resources::LoadText(path);
    if (!text) engine::Log::Error("Didn't find resource at:" + path);
    return text;
}

std::shared_ptr<engine::Sprite> H::GetResourceSprite(std::string_view resourceName, std::string_view subPath) {
    std::string path = ResourcePath(resourceName, subPath);
    auto sprite = engine::Resources::Load<engine::Sprite>(path);
    if (!sprite) engine::Log::Error("Didn't find Sprite resource at:" + path);
    return sprite;
}

std::string H::GetTimeString(int totalSeconds) {
    const int hours = totalSeconds / 3600;
    const int seconds = totalSeconds % 60;
    // Minutes left after the whole hours, cut to an integer. For 3725 seconds: 62.08 - 60 gives 2,
    // with 1 hour and 5 seconds, so the text is "1:02:05". 65 seconds gives "1:05", as minutes are
    // padded only behind an hour.
    const int minutes = static_cast<int>(static_cast<double>(totalSeconds) / 60.0 - static_cast<double>(hours) * 60.0);
    std::string text = std::to_string(minutes) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
    if (totalSeconds >= 3600) text = std::to_string(hours) + (minutes < 10 ? ":0" : ":") + text;
    return text;
}

bool H::IsPointerOverUIObject() {
    // An installed query replaces the event system's answer entirely; setting an empty one brings
    // it back.
    if (sPointerOverUIQuery) return sPointerOverUIQuery();
    return engine::EventSystem::IsPointerOverGameObject();
}

void H::SetPointerOverUIQuery(std::function<bool()> query) { sPointerOverUIQuery = std::move(query); }

namespace {
// Accepts the two corners in any order, so width and height never come out negative: (5, 8) and
// (2, 3) give origin (2, 3) and size 3 by 5.
engine::Rect BoxOf(engine::Vec2 a, engine::Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
}  // namespace

std::optional<engine::Rect> H::ScreenRectOf(const engine::GameObject* go) {
    if (!go) return std::nullopt;
    // Interface objects are measured by their layout rectangle, through the camera that serves
    // them. Others need both a sprite and a main camera, or there is no result.
    if (const auto* rect = engine::RectTransform::Of(go)) {
        engine::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        const engine::Camera* cam = engine::UI::EventCameraOf(rect);
        // Corners 0 and 2 are diagonal opposites, which is enough to span the box.
        return BoxOf(engine::UI::WorldToScreenPoint(cam, corners[0]), engine::UI::WorldToScreenPoint(cam, corners[2]));
    }
    const auto* sprite = go->GetComponent<engine::SpriteRenderer>();
    const engine::Camera* cam = engine::Camera::main();
    if (!sprite || !cam) return std::nullopt;
    engine::Bounds b = sprite->bounds();
    engine::Vec3 lo = cam->WorldToScreenPoint(b.min()), hi = cam->WorldToScreenPoint(b.max());
    return BoxOf({lo.x, lo.y}, {hi.x, hi.y});
}

}  // namespace game
