#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/render/RenderDevice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// SDL_Renderer backend: a window (accelerated with vsync, falling back to software), or an
// off-screen surface drawn by SDL's software renderer (headless frames and screenshots). A window
// asked to draw in software draws its frames off screen in the same way and shows each one by
// copying it to the window's surface.
class SdlRenderDevice : public RenderDevice {
public:
    ~SdlRenderDevice() override;

    // Null (and a logged error) when no window can be opened, e.g. SDL_VIDEODRIVER=dummy or no display.
    static std::unique_ptr<SdlRenderDevice> CreateWindowed(const std::string& title, int width, int height,
                                                           bool resizable = true, bool vsync = true,
                                                           bool accelerated = true);
    // Always works without a display; sizes are clamped to 1..8192.
    static std::unique_ptr<SdlRenderDevice> CreateSoftware(int width, int height);

    const char* name() const override { return mWindow ? "sdl-window" : "sdl-software"; }
    int width() const override { return mWidth; }
    int height() const override { return mHeight; }
    void BeginFrame(Color clear) override;
    void Present() override;
    void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount, BlendMode blend) override;
    void SetClipRect(const std::optional<Rect>& rect) override;
    std::optional<Rect> clipRect() const override { return mClip; }
    void Resize(int width, int height) override;
    bool SaveScreenshot(const std::string& path) override;
    std::optional<Color> ReadPixel(int x, int y) override;

    // For tools that draw with SDL themselves (the map editor's widgets).
    SDL_Window* window() const { return mWindow; }
    SDL_Renderer* renderer() const { return mRenderer; }

    // A texture's device copy is dropped when the texture goes away.
    static void ForgetTexture(uint64_t textureId);

private:
    SdlRenderDevice() = default;
    SDL_Texture* DeviceTexture(const Texture& texture);
    struct Cached {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
    };
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Surface* mTarget = nullptr;  // software mode, off screen or behind a window
    int mWidth = 0, mHeight = 0;
    std::optional<Rect> mClip;
    std::unordered_map<uint64_t, Cached> mTextures;
    bool mVideoInit = false;
};

}  // namespace engine
