#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/WindowPlacement.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class RenderDevice;
class Texture;

enum class RenderMode {
    Window,    // an SDL window (fails cleanly without a display)
    Null,      // draws nothing; visibility and ordering still run
    Software,  // off-screen SDL software renderer; screenshots
};

struct RenderConfig {
    RenderMode mode = RenderMode::Window;
    int width = 640;
    int height = 960;
    std::string title = "Orb Vortex";
    bool resizable = true;
    bool vsync = true;
    // A window opens here when given (width and height above are then unused).
    std::optional<WindowPlacement> placement;
    // A window drawn by the graphics driver, or by our software rasterizer and copied to the window.
    bool accelerated = true;
};

// Owns the render device and draws each frame: in Engine::Phase::Render, the cameras' world drawables
// back to front (order 0), then the overlays in ascending order (e.g. the UI canvas at 100), then the
// diagnostics text; in Engine::Phase::Present, the frame goes to the screen. Engine::Shutdown ends it.
class RenderSystem {
public:
    using Overlay = std::function<void(RenderDevice&)>;

    // False (logged) when the device cannot be made; nothing changes then and the caller may try another
    // mode. A second Init replaces the first.
    static bool Init(const RenderConfig& config);
    static bool Init(RenderMode mode, int width = 640, int height = 960);
    // Uses a device made elsewhere (tests record draw calls).
    static void Init(std::unique_ptr<RenderDevice> device);
    static void Shutdown();
    static bool IsInitialized();
    static RenderDevice* device();
    static RenderMode mode();

    // Overlays outlive Shutdown/Init; remove them with the id.
    static int AddOverlay(int order, Overlay overlay);
    static void RemoveOverlay(int id);

    static bool Screenshot(const std::string& path);
    // The window's drawable size changed: the device and Screen follow.
    static void OnWindowResized(int width, int height);

    // The desktop window; nothing happens without one.
    static void ToggleFullscreen();
    static void SetWindowIcon(const Texture& icon);
    // The window's geometry to restore at the next start; nullopt without a window.
    static std::optional<WindowPlacement> windowPlacement();

    // One frame's drawing (the Render hook); public for tools that render outside the loop.
    static void RenderFrame();
    static void Present();
    static int framesRendered();

    // For tools that draw with SDL themselves (editor widgets); null unless an SDL device is in use.
    static SDL_Window* sdlWindow();
    static SDL_Renderer* sdlRenderer();

    static constexpr int kWorldOrder = 0;
    static constexpr int kDiagnosticsOrder = 1 << 30;
};

}  // namespace engine
