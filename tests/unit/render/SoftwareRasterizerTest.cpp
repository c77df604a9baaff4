#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// A 9 × 7 texture of clear, opaque and half-clear texels in a pattern no two neighbours share.
std::shared_ptr<Texture> Pattern() {
    auto t = Texture::Create(9, 7, "pattern");
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            float a = (x + y) % 3 == 0 ? 0.0f : (x * y) % 2 ? 1.0f : 0.5f;
            t->SetPixel(x, y, {x / 8.0f, y / 6.0f, (x + y) % 2 ? 1.0f : 0.2f, a});
        }
    return t;
}

struct Frame {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 48, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    ~Frame() { SDL_FreeSurface(s); }
    void Clear() {
        auto* p = static_cast<uint32_t*>(s->pixels);
        for (int i = 0; i < s->w * s->h; ++i) p[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    }
    std::vector<uint32_t> Pixels() const {
        auto* p = static_cast<const uint32_t*>(s->pixels);
        return {p, p + s->w * s->h};
    }
};

// A quad drawn again and again in one place comes from its resampled copy after the first frames:
// every frame must match what the triangles drew on the first, for any tint, alpha, turn and clip.
TEST(SoftwareRasterizer, RepeatedQuadsDrawAsTheirFirstFrame) {
    struct Case {
        const char* what;
        Color32 color;
        float turn;  // how far the right edge leans, pixels
        std::optional<Rect> clip;
    } cases[] = {
        {"white", {255, 255, 255, 255}, 0, std::nullopt},
        {"fading", {255, 255, 255, 128}, 0, std::nullopt},
        {"tinted", {200, 120, 40, 255}, 0, std::nullopt},
        {"tinted and clear", {90, 255, 255, 77}, 0, std::nullopt},
        {"turned", {255, 255, 255, 255}, 6.5f, std::nullopt},
        {"clipped", {255, 255, 255, 255}, 0, Rect{10.5f, 3, 14, 30}},
    };
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (const Case& c : cases) {
        auto tex = Pattern();
        Vertex v[4] = {{{3.3f, 2.6f}, c.color, {0, 0}},
                       {{40.7f, 2.6f + c.turn}, c.color, {1, 0}},
                       {{40.7f - c.turn, 35.2f + c.turn}, c.color, {1, 1}},
                       {{3.3f - c.turn, 35.2f}, c.color, {0, 1}}};
        Frame f;
        std::vector<uint32_t> first;
        for (int frame = 0; frame < 5; ++frame) {
            SoftwareRasterizer::BeginFrame();
            f.Clear();
            SoftwareRasterizer::Draw(f.s, c.clip, tex.get(), v, 4, idx, 6, BlendMode::Alpha);
            if (frame == 0)
                first = f.Pixels();
            else
                EXPECT_EQ(f.Pixels(), first) << c.what << ", frame " << frame;
        }
        // Changed pixels are drawn anew.
        tex->SetPixel(4, 3, {1, 1, 1, 1});
        auto fresh = Pattern();
        fresh->SetPixel(4, 3, {1, 1, 1, 1});
        f.Clear();
        SoftwareRasterizer::Draw(f.s, c.clip, fresh.get(), v, 4, idx, 6, BlendMode::Alpha);
        auto expected = f.Pixels();
        f.Clear();
        SoftwareRasterizer::Draw(f.s, c.clip, tex.get(), v, 4, idx, 6, BlendMode::Alpha);
        EXPECT_EQ(f.Pixels(), expected) << c.what << ", after a change";
    }
}

}  // namespace
