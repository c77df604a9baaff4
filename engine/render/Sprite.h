#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// Border widths in texture pixels for nine-slice drawing (UI panels).
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// A region of a texture placed in the world: `rect` in texture pixels (origin top-left of the texture),
// `pivot` as a fraction of the rect measured from its bottom-left corner (0.5, 0.5 = centre), and
// `pixelsPerUnit` texture pixels per world unit.
class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    // Resources::Load<Sprite>("Balls/Red"): the texture at that path, whole, pivot at its centre.
    // Missing texture: the texture loader's error and nullptr.
    static std::shared_ptr<Sprite> LoadResource(std::string_view path);
    // Whole texture, centred pivot, 100 pixels per unit. Null texture gives nullptr.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    // A rect outside the texture is clipped to it; a non-positive ppu becomes 100.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit, SpriteBorder border = {});

    const std::shared_ptr<Texture>& texture() const { return mTexture; }
    Rect rect() const { return mRect; }
    Vec2 pivot() const { return mPivot; }
    float pixelsPerUnit() const { return mPixelsPerUnit; }
    SpriteBorder border() const { return mBorder; }
    const std::string& name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }

    // Size in world units (rect size / pixels per unit).
    Vec2 size() const { return {mRect.w / mPixelsPerUnit, mRect.h / mPixelsPerUnit}; }
    // The rect in local units around the pivot: x, y = lower-left corner.
    Rect localRect() const {
        Vec2 s = size();
        return {-mPivot.x * s.x, -mPivot.y * s.y, s.x, s.y};
    }
    // Texture coordinates (0..1, origin top-left) of the rect's corners.
    float u0() const;
    float v0() const;  // top edge
    float u1() const;
    float v1() const;  // bottom edge

private:
    Sprite() = default;
    std::shared_ptr<Texture> mTexture;
    Rect mRect;
    Vec2 mPivot{0.5f, 0.5f};
    float mPixelsPerUnit = kDefaultPixelsPerUnit;
    SpriteBorder mBorder;
    std::string mName;
};

}  // namespace engine
