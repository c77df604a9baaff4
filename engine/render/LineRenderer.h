#pragma once
#include <memory>
#include <vector>

#include "engine/core/IColored.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

// A polyline drawn as a triangle strip; width and colour run from start to end along its length.
// Points are world positions, or local to the transform when useWorldSpace is false.
class LineRenderer : public Drawable, public IColored {
public:
    int positionCount() const { return static_cast<int>(mPoints.size()); }
    // Grows or shrinks the point list; new points are at the origin. Clamped to 0..65536.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (and give the origin).
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points);
    const std::vector<Vec3>& positions() const { return mPoints; }

    bool useWorldSpace() const { return mWorldSpace; }
    void SetUseWorldSpace(bool w) { mWorldSpace = w; }
    float startWidth() const { return mStartWidth; }
    float endWidth() const { return mEndWidth; }
    void SetWidth(float start, float end) { mStartWidth = start, mEndWidth = end; }
    void SetStartWidth(float w) { mStartWidth = w; }
    void SetEndWidth(float w) { mEndWidth = w; }
    Color startColor() const { return mStartColor; }
    Color endColor() const { return mEndColor; }
    void SetStartColor(Color c) { mStartColor = c; }
    void SetEndColor(Color c) { mEndColor = c; }
    // IColored drives both ends together (the start colour is reported).
    Color color() const override { return mStartColor; }
    void SetColor(Color c) override { mStartColor = c, mEndColor = c; }

    // Optional texture stretched along the line (u from start to end, v across).
    const std::shared_ptr<Texture>& texture() const { return mTexture; }
    void SetTexture(std::shared_ptr<Texture> t) { mTexture = std::move(t); }
    BlendMode blendMode() const { return mBlend; }
    void SetBlendMode(BlendMode b) { mBlend = b; }

    // The points in world space.
    std::vector<Vec3> WorldPoints() const;
    Bounds bounds() const override;
    void Draw(RenderDevice& device, const Camera& camera) override;

private:
    std::vector<Vec3> mPoints;
    bool mWorldSpace = true;
    float mStartWidth = 0.1f, mEndWidth = 0.1f;
    Color mStartColor = Color::White(), mEndColor = Color::White();
    std::shared_ptr<Texture> mTexture;
    BlendMode mBlend = BlendMode::Alpha;
};

}  // namespace engine
