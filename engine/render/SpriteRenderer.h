#pragma once
#include <memory>

#include "engine/core/IColored.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite at its transform: tint colour with alpha, flips, sorting order and material parameters.
class SpriteRenderer : public Drawable, public IColored {
public:
    const std::shared_ptr<Sprite>& sprite() const { return mSprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { mSprite = std::move(sprite); }

    Color color() const override { return mColor; }
    void SetColor(Color c) override { mColor = c; }
    bool flipX() const { return mFlipX; }
    void SetFlipX(bool f) { mFlipX = f; }
    bool flipY() const { return mFlipY; }
    void SetFlipY(bool f) { mFlipY = f; }
    BlendMode blendMode() const { return mBlend; }
    void SetBlendMode(BlendMode b) { mBlend = b; }

    // This renderer's own material (made on first use, or copied from a shared one on first change).
    Material& material();
    const std::shared_ptr<Material>& sharedMaterial() const { return mMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        mMaterial = std::move(m);
        mOwnsMaterial = false;
    }

    // World box around the transformed sprite rect; at the transform's position with size 0 without a sprite.
    Bounds bounds() const override;
    void Draw(RenderDevice& device, const Camera& camera) override;

    // The sprite rect's corners in world space: bottom-left, bottom-right, top-right, top-left.
    bool WorldCorners(Vec3 out[4]) const;

private:
    std::shared_ptr<Sprite> mSprite;
    Color mColor = Color::White();
    bool mFlipX = false, mFlipY = false;
    BlendMode mBlend = BlendMode::Alpha;
    std::shared_ptr<Material> mMaterial;
    bool mOwnsMaterial = false;
    // The last corners worked out, and what they were worked out from: the renderer asks for them
    // every frame, mostly of art that has not moved.
    struct Corners {
        bool known = false;
        uint64_t pose = 0;
        Rect local;
        bool flipX = false, flipY = false;
        Vec3 at[4];
    };
    mutable Corners mCorners;
};

}  // namespace engine
