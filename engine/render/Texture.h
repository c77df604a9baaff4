#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

// Pixels of an image, kept in memory (RGBA, 8 bits per channel) so that it works without any display.
// Each render device makes its own GPU copy on first use and refreshes it when `version()` changes.
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Resources::Load<Texture>("Balls/Red"): the PNG under the resource root. A missing or unreadable
    // file logs "Resources:No texture at <path>" and gives nullptr.
    static std::shared_ptr<Texture> LoadResource(std::string_view path);
    // A PNG file; logs and gives nullptr on failure. Sides above 4096 pixels are refused.
    static std::shared_ptr<Texture> LoadFile(const std::string& file);
    // Decodes PNG bytes in memory; logs and gives nullptr on failure.
    static std::shared_ptr<Texture> FromMemory(const void* data, size_t size, std::string_view name);
    // A blank (transparent) texture; sizes are clamped to 1..4096.
    static std::shared_ptr<Texture> Create(int width, int height, std::string_view name = "");
    // Takes ownership of a surface (converted to RGBA32). Null gives nullptr.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string_view name = "");

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    const std::string& name() const { return mName; }
    // Identity for device caches, never reused within a run.
    uint64_t id() const { return mId; }
    // Bumped by every change of the pixels.
    uint64_t version() const { return mVersion; }

    // Pixel at (x, y), origin top-left; transparent outside the image.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Copies a surface into the texture at (x, y) (glyph atlases); marks the texture changed.
    void Blit(SDL_Surface* source, int x, int y);
    void Fill(Color c);
    void MarkChanged() { ++mVersion; }

    // Every pixel fully opaque (checked once per change).
    bool opaque() const;

    // The pixels (SDL_PIXELFORMAT_RGBA32). Owned by the texture; a texture loaded while decoding on
    // demand is decoded here, the first time.
    SDL_Surface* surface() const;

    // While nothing draws, textures loaded from files keep their PNG bytes and size only, and decode
    // when their pixels are first asked for.
    static void SetDecodeOnDemand(bool onDemand);

    // Smooth (linear) or pixelated (nearest) scaling on devices that support it.
    bool smooth() const { return mSmooth; }
    void SetSmooth(bool smooth) { mSmooth = smooth; ++mVersion; }

private:
    Texture(SDL_Surface* surface, std::string name);
    Texture(std::vector<uint8_t> png, int width, int height, std::string name);
    mutable SDL_Surface* mSurface = nullptr;
    mutable std::vector<uint8_t> mPng;  // not yet decoded
    int mWidth = 0, mHeight = 0;
    std::string mName;
    uint64_t mId = 0;
    uint64_t mVersion = 1;
    bool mSmooth = true;
    mutable uint64_t mOpaqueVersion = 0;
    mutable bool mOpaque = false;
};

}  // namespace engine
