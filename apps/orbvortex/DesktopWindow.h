#pragma once
#include <optional>

#include "engine/render/WindowPlacement.h"

// The desktop conventions of the game's window: it opens where and as large as it was left (kept in
// "window.json" in the data folder), carries the game's icon, and F11 ("Fullscreen") toggles full screen.
class DesktopWindow {
public:
    // The stored placement; nullopt when none was stored.
    static std::optional<engine::WindowPlacement> Restore();
    // Once the window is open: the icon and the full-screen key.
    static void Install();
    // Stores the window's placement; call while the window is still open.
    static void Remember();
};
