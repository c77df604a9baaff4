#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// Named shader parameters of a renderer. The SDL backend honours:
//   "_ScrollX", "_ScrollY"  texture offset in texture units, wrapping (plus mainTextureOffset);
//   "_ClipLeft", "_ClipRight", "_ClipTop", "_ClipBottom"  a clip rectangle in 0..1 screen units
//                           (origin bottom-left); any one of them set turns clipping on, missing ones
//                           default to the screen edge.
// Other parameters are stored and can be read back.
class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : mShaderName(std::move(shaderName)) {}

    const std::string& shaderName() const { return mShaderName; }
    void SetShaderName(std::string n) { mShaderName = std::move(n); }

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    void SetVector(std::string_view name, Vec3 value);
    Vec3 GetVector(std::string_view name, Vec3 fallback = {}) const;
    bool HasProperty(std::string_view name) const;

    Vec2 mainTextureOffset() const { return mMainTextureOffset; }
    void SetMainTextureOffset(Vec2 o) { mMainTextureOffset = o; }

    // What the backend applies: texture scroll (texture units) and the clip rectangle in viewport units.
    Vec2 TextureScroll() const;
    std::optional<Rect> ViewportClip() const;

private:
    std::string mShaderName = "Sprites/Default";
    std::map<std::string, float, std::less<>> mFloats;
    std::map<std::string, Color, std::less<>> mColors;
    std::map<std::string, Vec3, std::less<>> mVectors;
    Vec2 mMainTextureOffset;
};

}  // namespace engine
