#pragma once
#include <memory>
#include <string_view>

namespace engine {

class Texture;

// Textures for particles. Effects must never vanish for want of art: a missing texture falls back
// to a soft white dot made in code.
class ParticleTextures {
public:
    // The texture at a resource path ("Particles/Sparkle"), or the soft dot (with one warning per
    // path) when there is none. An empty path gives the soft dot without a warning.
    static std::shared_ptr<Texture> Load(std::string_view path);
    // A 64×64 white dot whose alpha falls off smoothly from the centre.
    static const std::shared_ptr<Texture>& SoftDot();
};

}  // namespace engine
