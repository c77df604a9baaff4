#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// Where the game's window was and how big, kept in a small JSON file between runs. Values are in
// window units (the desktop's coordinates).
class WindowPlacement {
public:
    static constexpr int kMinSide = 200;
    static constexpr int kMaxSide = 16384;

    int x = 0, y = 0;
    bool hasPosition = false;  // false: centred on the display
    int width = 640, height = 960;
    bool fullscreen = false;

    // A missing, damaged or out-of-range value is logged and the default used instead; never throws.
    static WindowPlacement Parse(std::string_view json);
    std::string ToJson() const;
    // A missing file gives the defaults silently.
    static WindowPlacement Load(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file) const;

    // Kept on the visible part of a display (`usable`): no larger than it, and wholly inside it. A
    // window that was placed on a display no longer there comes back onto this one.
    WindowPlacement ClampedTo(const Rect& usable) const;
};

}  // namespace engine
