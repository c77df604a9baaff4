#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

struct SDL_Surface;

namespace engine {

class Texture;

// Draws textured, vertex-coloured triangles straight into an ARGB8888 surface: affine texture mapping
// with nearest sampling, pixel centres inside a half-open span (shared quad edges are drawn once), and
// SDL's blend equations. The software device uses it for turned and scaled geometry, where SDL's own
// triangle path is several times slower.
class SoftwareRasterizer {
public:
    static void Draw(SDL_Surface* target, const std::optional<Rect>& clip, const Texture* texture,
                     const Vertex* vertices, int vertexCount, const int* indices, int indexCount, BlendMode blend);
    // Upright images drawn in the same place frame after frame are resampled once and then copied;
    // a frame boundary lets placements no longer drawn go.
    static void BeginFrame();
};

}  // namespace engine
