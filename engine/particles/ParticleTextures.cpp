#include "engine/particles/ParticleTextures.h"

#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace engine {

const std::shared_ptr<Texture>& ParticleTextures::SoftDot() {
    // Deliberately never freed: render devices forget textures as they go, and this one may be drawn
    // until the very end of the run.
    static const std::shared_ptr<Texture>* dot = [] {
        constexpr int kSize = 64;
        auto tex = Texture::Create(kSize, kSize, "ParticleSoftDot");
        const float c = (kSize - 1) * 0.5f;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / (kSize * 0.5f);
                float a = d >= 1 ? 0.0f : (1 - d) * (1 - d) * (1 + 2 * d);  // smooth fall-off to the rim
                tex->SetPixel(x, y, Color(1, 1, 1, a));
            }
        tex->MarkChanged();
        return new std::shared_ptr<Texture>(std::move(tex));
    }();
    return *dot;
}

std::shared_ptr<Texture> ParticleTextures::Load(std::string_view path) {
    if (path.empty()) return SoftDot();
    // Look before loading, so that a missing picture is one warning here rather than an error per load.
    if (Resources::Resolve(path, {".png", ".jpg"}))
        if (auto tex = Resources::Load<Texture>(path)) return tex;
    // One warning per path; the list of paths is capped, as template files are outside input.
    static std::set<std::string, std::less<>> warned;
    bool first = warned.size() < 256 ? warned.insert(std::string(path)).second : !warned.count(path);
    if (first) Log::Warning("Particles:No texture " + std::string(path) + ", drawing a soft dot instead");
    return SoftDot();
}

}  // namespace engine
