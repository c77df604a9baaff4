#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace game {

// Small helpers shared by every screen.
class H {
public:
    // "sub/name", or "name" when subPath is empty.
    static std::string ResourcePath(std::string_view resourceName, std::string_view subPath);

    // The text of the packaged resource subPath/resourceName; logs "Didn't find resource at:" + path when
    // there is none.
    static std::optional<std::string> GetResource(std::string_view resourceName, std::string_view subPath = "");
    // A typed packaged asset (T::LoadResource), with the same failure log.
    template <typename T>
    static std::shared_ptr<T> GetResourceAs(std::string_view resourceName, std::string_view subPath = "") {
        std::string path = ResourcePath(resourceName, subPath);
        auto asset = engine::Resources::Load<T>(path);
        if (!asset) engine::Log::Error("Didn't find resource at:" + path);
        return asset;
    }
    static std::shared_ptr<engine::Sprite> GetResourceSprite(std::string_view resourceName,
                                                             std::string_view subPath = "");

    // 65 -> "1:05", 3725 -> "1:02:05".
    static std::string GetTimeString(int totalSeconds);

    // The screen box (pixels, origin bottom-left) of an object's interface rect, or else of its sprite's
    // bounds seen by the main camera; none without either.
    static std::optional<engine::Rect> ScreenRectOf(const engine::GameObject* go);

    // True when the pointer (mouse, or the first touch) is over a UI element; false without an event
    // system.
    static bool IsPointerOverUIObject();
    // Replaces the event system's answer (tests and tools script it); an empty query restores it.
    static void SetPointerOverUIQuery(std::function<bool()> query);

private:
    static inline std::function<bool()> sPointerOverUIQuery;
};

}  // namespace game
