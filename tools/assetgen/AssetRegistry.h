#pragma once
// The list of every picture: its resource path, its pixel size and how to draw it.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "Painter.h"

namespace assetgen {

struct DrawContext {
    int width = 0;
    int height = 0;
    Rng rng{0ull};
};

using DrawFn = std::function<void(cairo_t*, DrawContext&)>;

struct AssetDef {
    std::string path;  // resource path without extension, e.g. "Balls/Red"
    int width = 0;
    int height = 0;
    DrawFn draw;
};

class AssetRegistry {
public:
    void Add(std::string path, int width, int height, DrawFn draw);
    const std::vector<AssetDef>& Assets() const { return mAssets; }
    const AssetDef* Find(const std::string& path) const;

    // Renders one picture into a new ARGB image surface (the caller destroys it).
    static cairo_surface_t* Render(const AssetDef& def);

private:
    std::vector<AssetDef> mAssets;
};

// Each art module adds its pictures.
void RegisterBallArt(AssetRegistry& reg);
void RegisterFieldArt(AssetRegistry& reg);
void RegisterSceneArt(AssetRegistry& reg);
void RegisterUiArt(AssetRegistry& reg);
void RegisterFxArt(AssetRegistry& reg);
// The application icon at the sizes desktops ask for.
inline constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
void RegisterIconArt(AssetRegistry& reg);
void RegisterAll(AssetRegistry& reg);

}  // namespace assetgen
