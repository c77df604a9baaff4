/*
 * Keeps shader parameters in one map per value type and works out from them the scroll and the
 * clip. A setter writes to its own map alone, and a getter hands back the caller's fallback for a
 * missing name without adding it. Scroll and clip are computed on request, so nothing needs
 * refreshing after a change.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::SetFloat(std::string_view name, float value) { mFloats[std::string(name)] = value; }

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = mFloats.find(name);
    return it == mFloats.end() ? fallback : it->second;
}

void Material::SetColor(std::string_view name, Color value) { mColors[std::string(name)] = value; }

Color Material::GetColor(std::string_view name, Color fallback) const {
    auto it = mColors.find(name);
    return it == mColors.end() ? fallback : it->second;
}

void Material::SetVector(std::string_view name, Vec3 value) { mVectors[std::string(name)] = value; }

Vec3 Material::GetVector(std::string_view name, Vec3 fallback) const {
    auto it = mVectors.find(name);
    return it == mVectors.end() ? fallback : it->second;
}

bool Material::HasProperty(std::string_view name) const {
    // One name may sit in several maps at once, since a setter leaves the other two alone.
    return mFloats.count(name) || mColors.count(name) || mVectors.count(name);
}

Vec2 Material::TextureScroll() const {
    return {GetFloat("_ScrollX") + mMainTextureOffset.x, GetFloat("_ScrollY") + mMainTextureOffset.y};
}

std::optional<Rect> Material::ViewportClip() const {
    bool any = mFloats.count("_ClipLeft") || mFloats.count("_ClipRight") || mFloats.count("_ClipTop") ||
               mFloats.count("_ClipBottom");
    if (!any) return std::nullopt;
    // With just _ClipLeft set to 0.25, the edges are l 0.25, r 1, b 0 and t 1, giving {0.25, 0,
    // 0.75, 1}.
    float l = GetFloat("_ClipLeft", 0), r = GetFloat("_ClipRight", 1);
    float b = GetFloat("_ClipBottom", 0), t = GetFloat("_ClipTop", 1);
    return Rect{l, b, r - l, t - b};
}

}  // namespace engine
