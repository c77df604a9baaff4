#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Texture;

// A colour in bytes, as vertices carry it.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    static Color32 From(Color c) {
        auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    Color ToColor() const { return Color::FromBytes(r, g, b, a); }
    constexpr bool operator==(const Color32&) const = default;
};

// One vertex of drawn geometry: position in device pixels (origin top-left, y down), colour that
// multiplies the texture, texture coordinates 0..1 (origin top-left). Laid out like SDL_Vertex.
struct Vertex {
    Vec2 position;
    Color32 color;
    Vec2 uv;
};

enum class BlendMode { Alpha, Additive, Multiply, None };

// Where frames are drawn. Every primitive is triangles with per-vertex colour, so rotation, scale,
// tint and alpha all go through DrawGeometry. Coordinates are device pixels, origin top-left;
// the screen (Camera, UI) counts from the bottom-left: use ScreenToDevice.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual const char* name() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // False for a device that discards everything (headless logic); callers may skip building geometry.
    virtual bool drawsPixels() const { return true; }

    virtual void BeginFrame(Color clear) = 0;
    virtual void Present() = 0;
    // `indices` may be null: then every three vertices make a triangle. `texture` may be null (flat colour).
    virtual void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount, BlendMode blend = BlendMode::Alpha) = 0;
    // Limits drawing to a rectangle in device pixels; nullopt draws everywhere.
    virtual void SetClipRect(const std::optional<Rect>& rect) = 0;
    virtual std::optional<Rect> clipRect() const = 0;
    // The logical size follows the window.
    virtual void Resize(int /*width*/, int /*height*/) {}
    // Letterboxing: the frame's place in the output, in output pixels. Drawing coordinates, width() and
    // height() are then the frame's, and the rest of the output stays black. Devices without an output
    // of their own keep drawing everywhere.
    virtual void SetFrameRect(const Rect& /*frame*/) {}
    virtual int outputWidth() const { return width(); }
    virtual int outputHeight() const { return height(); }
    // Writes the last drawn output (bars included) as PNG. Devices without pixels log and return false.
    virtual bool SaveScreenshot(const std::string& path);
    // The colour of a drawn pixel (device pixels), when the device can read back.
    virtual std::optional<Color> ReadPixel(int /*x*/, int /*y*/) { return std::nullopt; }

    Vec2 ScreenToDevice(Vec2 screen) const { return {screen.x, static_cast<float>(height()) - screen.y}; }
    Vec2 DeviceToScreen(Vec2 device) const { return {device.x, static_cast<float>(height()) - device.y}; }

    // Helpers built on DrawGeometry.
    // Corners in order top-left, top-right, bottom-right, bottom-left (any shape); uv likewise.
    void DrawQuad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], const Color32 colors[4],
                  BlendMode blend = BlendMode::Alpha);
    // `src` in texture pixels (origin top-left), `dst` in device pixels.
    void DrawTexture(const Texture& texture, Rect src, Rect dst, Color tint = Color::White(),
                     BlendMode blend = BlendMode::Alpha);
    void FillRect(Rect dst, Color color);
    void DrawRectOutline(Rect dst, Color color, float thickness = 1.0f);
    void DrawLine(Vec2 a, Vec2 b, Color color, float thickness = 1.0f);
    void FillCircle(Vec2 center, float radius, Color color, int segments = 24);
    void DrawCircle(Vec2 center, float radius, Color color, float thickness = 1.0f, int segments = 24);
};

}  // namespace engine
