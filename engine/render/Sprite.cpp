/*
 * Turns a texture, or a part of one, into a shared sprite. Loading by path and wrapping a whole
 * texture both end in the longest Create, which clips the rect and fills the fields; the u and v
 * getters then divide that rect by the texture's size.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/core/Resources.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::LoadResource(std::string_view path) {
    auto tex = Resources::Load<Texture>(path);
    if (!tex) return nullptr;
    auto s = Create(tex);
    // Replaces the texture's own name, which Create has put there.
    s->mName = std::string(path);
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), whole);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float ppu,
                                       SpriteBorder border) {
    if (!texture) return nullptr;
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    float x0 = std::clamp(rect.x, 0.0f, tw), y0 = std::clamp(rect.y, 0.0f, th);
    // Clamping from x0 and y0 upward keeps the size from going negative: x -10 with w 30 gives x0
    // 0, x1 20, width 20.
    float x1 = std::clamp(rect.x + rect.w, x0, tw), y1 = std::clamp(rect.y + rect.h, y0, th);
    auto s = std::shared_ptr<Sprite>(new Sprite());
    // Must come before the move below empties the pointer.
    s->mName = texture->name();
    s->mTexture = std::move(texture);
    s->mRect = {x0, y0, x1 - x0, y1 - y0};
    s->mPivot = pivot;
    s->mPixelsPerUnit = ppu > 0 ? ppu : kDefaultPixelsPerUnit;
    s->mBorder = border;
    return s;
}

float Sprite::u0() const { return mRect.x / static_cast<float>(mTexture->width()); }
float Sprite::v0() const { return mRect.y / static_cast<float>(mTexture->height()); }
float Sprite::u1() const { return (mRect.x + mRect.w) / static_cast<float>(mTexture->width()); }
float Sprite::v1() const { return (mRect.y + mRect.h) / static_cast<float>(mTexture->height()); }

}  // namespace engine
