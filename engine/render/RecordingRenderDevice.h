/*
 * Stands in for a drawing device and stores what it is asked to draw. BeginFrame empties the list
 * and drops the clip, DrawGeometry appends to it, and the calls stay readable after Present until
 * the next BeginFrame. The inherited drawsPixels() stays true, so RenderFrame does run the
 * drawables' Draw.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

// Keeps every draw call of a frame, for tests that check what was drawn and in which order.
class RecordingRenderDevice : public RenderDevice {
public:
    struct Call {
        // Not owned; use textureName when the texture may be gone.
        const Texture* texture;
        std::string textureName;  // empty for flat colour
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        BlendMode blend;
        // The clip at the moment of the draw; a later SetClipRect does not change it.
        std::optional<Rect> clip;
        // Device-pixel box around the vertices.
        Rect BoundingBox() const;
    };

    RecordingRenderDevice(int width, int height) : mWidth(width), mHeight(height) {}
    const char* name() const override { return "recording"; }
    int width() const override { return mWidth; }
    int height() const override { return mHeight; }
    void BeginFrame(Color clear) override;
    void Present() override { ++mPresented; }
    void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount, BlendMode blend) override;
    void SetClipRect(const std::optional<Rect>& rect) override { mClip = rect; }
    std::optional<Rect> clipRect() const override { return mClip; }
    void Resize(int width, int height) override {
        if (width > 0 && height > 0) mWidth = width, mHeight = height;
    }

    const std::vector<Call>& calls() const { return mCalls; }
    Color clearColor() const { return mClear; }
    int frames() const { return mFrames; }
    int presented() const { return mPresented; }

private:
    int mWidth, mHeight;
    std::optional<Rect> mClip;
    std::vector<Call> mCalls;
    Color mClear;
    // BeginFrame and Present count separately, and neither count is reset.
    int mFrames = 0, mPresented = 0;
};

}  // namespace engine
