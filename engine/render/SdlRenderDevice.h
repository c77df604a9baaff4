#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/render/RenderDevice.h"
#include "engine/render/WindowPlacement.h"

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
    // With a placement the window opens where it was (kept on a display's visible area), else centred
    // at width × height, shrunk to fit the desktop.
    static std::unique_ptr<SdlRenderDevice> CreateWindowed(const std::string& title, int width, int height,
                                                           bool resizable = true, bool vsync = true,
                                                           const WindowPlacement* placement = nullptr,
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
    void SetFrameRect(const Rect& frame) override;
    int outputWidth() const override { return mOutputWidth; }
    int outputHeight() const override { return mOutputHeight; }
    bool SaveScreenshot(const std::string& path) override;
    std::optional<Color> ReadPixel(int x, int y) override;

    // The desktop window (nothing happens off screen).
    void SetFullscreen(bool on);
    bool isFullscreen() const;
    // The window's place and size as it would open next time: the windowed geometry, even while full screen.
    WindowPlacement placement() const;
    void SetIcon(const Texture& icon);

    // For tools that draw with SDL themselves (the map editor's widgets).
    SDL_Window* window() const { return mWindow; }
    SDL_Renderer* renderer() const { return mRenderer; }

    // A texture's device copy is dropped when the texture goes away.
    static void ForgetTexture(uint64_t textureId);

private:
    SdlRenderDevice() = default;
    SDL_Texture* DeviceTexture(const Texture& texture);
    void DropTextures();
    // Software mode: a view of the frame's pixels inside mOutput, and a renderer drawing into it.
    bool MakeFrameView();
    struct Cached {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
    };
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Surface* mOutput = nullptr;  // software mode: the whole image, bars included
    SDL_Surface* mTarget = nullptr;  // software mode: the frame, sharing mOutput's pixels
    int mOutputWidth = 0, mOutputHeight = 0;
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    PixelRect mFrame;  // in output pixels
    int mWidth = 0, mHeight = 0;  // the frame's size
    std::optional<Rect> mClip;
    WindowPlacement mWindowed;  // the geometry before going full screen
    std::unordered_map<uint64_t, Cached> mTextures;
    bool mVideoInit = false;
};

}  // namespace engine
