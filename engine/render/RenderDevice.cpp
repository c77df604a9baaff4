/*
 * Builds quads, outlines, lines and circles out of triangles and sends them through the virtual
 * DrawGeometry, so a new device gets them all by implementing that one call. Rectangles and lines
 * go through DrawQuad, while circles build their own vertex and index lists. Shapes without a
 * texture pass null and zero texture coordinates. Sizes are in device pixels with y pointing down.
 */
#include "engine/render/RenderDevice.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

bool RenderDevice::SaveScreenshot(const std::string& path) {
    Log::Error(std::string("Render:Screenshot not supported by the ") + name() + " device: " + path);
    return false;
}

void RenderDevice::DrawQuad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], const Color32 colors[4],
                            BlendMode blend) {
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], colors[i], uvs[i]};
    // Two triangles share the diagonal from corner 0 to corner 2, so corners must be given in
    // order around the shape.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(texture, v, 4, kIndices, 6, blend);
}

void RenderDevice::DrawTexture(const Texture& texture, Rect src, Rect dst, Color tint, BlendMode blend) {
    float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    // Guards the divisions below against an empty texture.
    if (tw <= 0 || th <= 0) return;
    Vec2 corners[4] = {{dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
    // In a 64 by 32 texture, src {16, 0, 16, 16} gives u 0.25 to 0.5 and v 0 to 0.5.
    float u0 = src.x / tw, v0 = src.y / th, u1 = (src.x + src.w) / tw, v1 = (src.y + src.h) / th;
    Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Color32 c = Color32::From(tint);
    Color32 colors[4] = {c, c, c, c};
    DrawQuad(&texture, corners, uvs, colors, blend);
}

void RenderDevice::FillRect(Rect dst, Color color) {
    Vec2 corners[4] = {{dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
    Vec2 uvs[4] = {};
    Color32 c = Color32::From(color);
    Color32 colors[4] = {c, c, c, c};
    DrawQuad(nullptr, corners, uvs, colors);
}

void RenderDevice::DrawRectOutline(Rect r, Color color, float t) {
    FillRect({r.x, r.y, r.w, t}, color);
    FillRect({r.x, r.y + r.h - t, r.w, t}, color);
    // The sides stop short of the top and bottom bars so that a translucent colour is not blended
    // twice at the corners. For {0, 0, 10, 6} and t 1 they start at y 1 and are 4 high.
    FillRect({r.x, r.y + t, t, r.h - 2 * t}, color);
    FillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, color);
}

void RenderDevice::DrawLine(Vec2 a, Vec2 b, Color color, float thickness) {
    Vec2 d = (b - a).Normalized();
    // Without a direction there is no normal to widen along, so a line of no length draws nothing.
    if (d.SqrLength() == 0) return;
    // Half the thickness goes to each side: from (0, 0) to (10, 0) with thickness 2, n is (0, 1)
    // and the quad spans y -1 to 1.
    Vec2 n{-d.y * thickness * 0.5f, d.x * thickness * 0.5f};
    Vec2 corners[4] = {a + n, b + n, b - n, a - n};
    Vec2 uvs[4] = {};
    Color32 c = Color32::From(color);
    Color32 colors[4] = {c, c, c, c};
    DrawQuad(nullptr, corners, uvs, colors);
}

void RenderDevice::FillCircle(Vec2 center, float radius, Color color, int segments) {
    segments = std::clamp(segments, 3, 256);
    std::vector<Vertex> v;
    std::vector<int> idx;
    Color32 c = Color32::From(color);
    v.push_back({center, c, {}});
    // The last step repeats the first rim point at a full turn, which closes the fan.
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        v.push_back({{center.x + std::cos(a) * radius, center.y + std::sin(a) * radius}, c, {}});
        // Vertex 0 is the centre, so rim point i sits at index i + 1; step 1 adds triangle 0, 1,
        // 2.
        if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
    }
    DrawGeometry(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()),
                 BlendMode::Alpha);
}

void RenderDevice::DrawCircle(Vec2 center, float radius, Color color, float thickness, int segments) {
    segments = std::clamp(segments, 3, 256);
    std::vector<Vertex> v;
    std::vector<int> idx;
    Color32 c = Color32::From(color);
    // The ring straddles the radius: radius 10 with thickness 2 runs from 9 to 11.
    float r0 = radius - thickness * 0.5f, r1 = radius + thickness * 0.5f;
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float cs = std::cos(a), sn = std::sin(a);
        v.push_back({{center.x + cs * r0, center.y + sn * r0}, c, {}});
        v.push_back({{center.x + cs * r1, center.y + sn * r1}, c, {}});
        if (i > 0) {
            // Step i adds inner vertex 2i and outer vertex 2i + 1. At step 1, b is 2 and the
            // triangles 0, 1, 3 and 0, 3, 2 join it to the step before.
            int b = 2 * i;
            idx.insert(idx.end(), {b - 2, b - 1, b + 1, b - 2, b + 1, b});
        }
    }
    DrawGeometry(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()),
                 BlendMode::Alpha);
}

}  // namespace engine
