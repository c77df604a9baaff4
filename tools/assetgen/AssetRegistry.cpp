/*
 * Keeps the list of pictures and draws any one of them onto a fresh cairo surface. The art modules
 * fill the list through RegisterAll, and a bad size or a repeated path throws at that point,
 * before anything is drawn.
 */
#include "AssetRegistry.h"

#include <stdexcept>

namespace assetgen {

void AssetRegistry::Add(std::string path, int width, int height, DrawFn draw) {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        throw std::runtime_error("bad picture size for " + path);
    if (Find(path)) throw std::runtime_error("picture registered twice: " + path);
    mAssets.push_back(AssetDef{std::move(path), width, height, std::move(draw)});
}

// The pointer leads into the vector, so a later Add may leave it dangling.
const AssetDef* AssetRegistry::Find(const std::string& path) const {
    for (const auto& a : mAssets)
        if (a.path == path) return &a;
    return nullptr;
}

cairo_surface_t* AssetRegistry::Render(const AssetDef& def) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, def.width, def.height);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    // Seeding from the path gives a picture the same random details on each run, whatever else is
    // drawn.
    DrawContext ctx{def.width, def.height, Rng(def.path)};
    def.draw(cr, ctx);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

void RegisterAll(AssetRegistry& reg) {
    RegisterBallArt(reg);
    RegisterFieldArt(reg);
    RegisterSceneArt(reg);
    RegisterUiArt(reg);
    RegisterFxArt(reg);
    RegisterIconArt(reg);
}

}  // namespace assetgen
