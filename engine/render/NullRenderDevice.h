/*
 * Discards geometry but still keeps a size and a clip rectangle, so that code which reads them
 * back works as usual, while drawsPixels() being false makes RenderFrame skip the drawables' Draw.
 */
#pragma once
#include "engine/render/RenderDevice.h"

namespace engine {

// Draws nothing: headless logic and tests that do not look at pixels.
class NullRenderDevice : public RenderDevice {
public:
    NullRenderDevice(int width, int height) : mWidth(width), mHeight(height) {}
    const char* name() const override { return "null"; }
    int width() const override { return mWidth; }
    int height() const override { return mHeight; }
    bool drawsPixels() const override { return false; }
    void BeginFrame(Color) override {}
    void Present() override {}
    void DrawGeometry(const Texture*, const Vertex*, int, const int*, int, BlendMode) override {}
    void SetClipRect(const std::optional<Rect>& rect) override { mClip = rect; }
    std::optional<Rect> clipRect() const override { return mClip; }
    void Resize(int width, int height) override {
        // Both must be positive, or neither changes: Resize(0, 600) keeps the old width and
        // height.
        if (width > 0 && height > 0) mWidth = width, mHeight = height;
    }

private:
    int mWidth, mHeight;
    std::optional<Rect> mClip;
};

}  // namespace engine
