#include "engine/render/SoftwareRasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Texture.h"

namespace engine {
namespace {

struct Target {
    uint32_t* pixels;
    int pitch;  // in pixels
    int x0, y0, x1, y1;  // clip, half-open
};

struct Source {
    const uint8_t* pixels = nullptr;  // RGBA32 bytes
    int pitch = 0, w = 0, h = 0;
};

struct P {
    float x, y;
    float u, v, r, g, b, a;
};

inline uint32_t Div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

// src channels 0..255, premultiplication done here.
inline void Blend(uint32_t& dst, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa, BlendMode mode) {
    uint32_t d = dst;
    uint32_t da = d >> 24, dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
    switch (mode) {
        case BlendMode::Alpha: {
            if (sa == 0) return;
            uint32_t ia = 255 - sa;
            dr = Div255(sr * sa + dr * ia);
            dg = Div255(sg * sa + dg * ia);
            db = Div255(sb * sa + db * ia);
            da = sa + Div255(da * ia);
            break;
        }
        case BlendMode::Additive:
            if (sa == 0) return;
            dr = std::min(255u, dr + Div255(sr * sa));
            dg = std::min(255u, dg + Div255(sg * sa));
            db = std::min(255u, db + Div255(sb * sa));
            break;
        case BlendMode::Multiply:
            dr = Div255(sr * dr);
            dg = Div255(sg * dg);
            db = Div255(sb * db);
            break;
        case BlendMode::None:
            dr = sr, dg = sg, db = sb, da = sa;
            break;
    }
    dst = (da << 24) | (dr << 16) | (dg << 8) | db;
}

// Alpha blending of a texel (RGBA32 bytes, alpha scaled by `alpha256` in 0..256) over an ARGB pixel,
// red and blue in one multiply; exact at alpha 0 and 255.
inline uint32_t BlendOver(uint32_t dst, uint32_t rgba, uint32_t alpha256) {
    uint32_t sa = ((rgba >> 24) * alpha256) >> 8;
    if (sa == 0) return dst;
    uint32_t a = sa + (sa >> 7), ia = 256 - a;
    uint32_t src = ((rgba & 0xFF) << 16) | (rgba & 0xFF00) | ((rgba >> 16) & 0xFF);  // to xRGB
    uint32_t rb = (((src & 0xFF00FF) * a + (dst & 0xFF00FF) * ia) >> 8) & 0xFF00FF;
    uint32_t g = (((src & 0x00FF00) * a + (dst & 0x00FF00) * ia) >> 8) & 0x00FF00;
    uint32_t da = sa + (((dst >> 24) * ia) >> 8);
    return (da << 24) | rb | g;
}

void Triangle(const Target& t, const Source& s, const Vertex& va, const Vertex& vb, const Vertex& vc, BlendMode mode) {
    auto mk = [&](const Vertex& v) {
        return P{v.position.x, v.position.y, v.uv.x * static_cast<float>(s.w), v.uv.y * static_cast<float>(s.h),
                 static_cast<float>(v.color.r), static_cast<float>(v.color.g), static_cast<float>(v.color.b),
                 static_cast<float>(v.color.a)};
    };
    P p[3] = {mk(va), mk(vb), mk(vc)};
    // Far-off or runaway coordinates would overflow the integer pixel maths; such triangles are dropped.
    constexpr float kLimit = 1e6f;
    for (const P& q : p)
        if (!(std::fabs(q.x) < kLimit && std::fabs(q.y) < kLimit && std::fabs(q.u) < kLimit * 8 && std::fabs(q.v) < kLimit * 8))
            return;
    float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (std::fabs(area) < 1e-6f) return;

    // Attribute gradients across the plane of the triangle.
    auto grad = [&](float P::*f, float& ddx, float& ddy) {
        float d1 = p[1].*f - p[0].*f, d2 = p[2].*f - p[0].*f;
        ddx = (d1 * (p[2].y - p[0].y) - d2 * (p[1].y - p[0].y)) / area;
        ddy = (d2 * (p[1].x - p[0].x) - d1 * (p[2].x - p[0].x)) / area;
    };
    float dudx, dudy, dvdx, dvdy, drdx, drdy, dgdx, dgdy, dbdx, dbdy, dadx, dady;
    grad(&P::u, dudx, dudy);
    grad(&P::v, dvdx, dvdy);
    grad(&P::r, drdx, drdy);
    grad(&P::g, dgdx, dgdy);
    grad(&P::b, dbdx, dbdy);
    grad(&P::a, dadx, dady);
    const bool flat = drdx == 0 && drdy == 0 && dgdx == 0 && dgdy == 0 && dbdx == 0 && dbdy == 0 && dadx == 0 && dady == 0;

    std::sort(p, p + 3, [](const P& a, const P& b) { return a.y < b.y; });
    const P &A = p[0], &B = p[1], &C = p[2];
    int yStart = std::max(t.y0, static_cast<int>(std::ceil(A.y - 0.5f)));
    int yEnd = std::min(t.y1, static_cast<int>(std::ceil(C.y - 0.5f)));
    auto edgeX = [](const P& a, const P& b, float y) {
        return b.y == a.y ? a.x : a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
    };

    const uint32_t cr0 = static_cast<uint32_t>(A.r), cg0 = static_cast<uint32_t>(A.g);
    const uint32_t cb0 = static_cast<uint32_t>(A.b), ca0 = static_cast<uint32_t>(A.a);
    const bool white = flat && cr0 == 255 && cg0 == 255 && cb0 == 255;

    for (int y = yStart; y < yEnd; ++y) {
        float yc = static_cast<float>(y) + 0.5f;
        float xa = edgeX(A, C, yc);
        float xb = yc < B.y ? edgeX(A, B, yc) : edgeX(B, C, yc);
        if (xa > xb) std::swap(xa, xb);
        int xs = std::max(t.x0, static_cast<int>(std::ceil(xa - 0.5f)));
        int xe = std::min(t.x1, static_cast<int>(std::ceil(xb - 0.5f)));
        if (xs >= xe) continue;
        float fx = static_cast<float>(xs) + 0.5f - A.x, fy = yc - A.y;
        float u = A.u + dudx * fx + dudy * fy, v = A.v + dvdx * fx + dvdy * fy;
        uint32_t* row = t.pixels + static_cast<ptrdiff_t>(y) * t.pitch;
        if (!s.pixels) {  // flat colour
            float r = A.r + drdx * fx + drdy * fy, g = A.g + dgdx * fx + dgdy * fy;
            float b = A.b + dbdx * fx + dbdy * fy, a = A.a + dadx * fx + dady * fy;
            for (int x = xs; x < xe; ++x) {
                auto q = [](float c) { return static_cast<uint32_t>(std::clamp(c, 0.0f, 255.0f)); };
                Blend(row[x], q(r), q(g), q(b), q(a), mode);
                r += drdx, g += dgdx, b += dbdx, a += dadx;
            }
            continue;
        }
        if (white && mode == BlendMode::Alpha) {
            const uint8_t* base = s.pixels;
            const int pitch = s.pitch, maxX = s.w - 1, maxY = s.h - 1;
            const uint32_t alpha256 = ca0 + (ca0 >> 7);
            for (int x = xs; x < xe; ++x, u += dudx, v += dvdx) {
                int tx = std::clamp(static_cast<int>(u), 0, maxX), ty = std::clamp(static_cast<int>(v), 0, maxY);
                uint32_t texel;
                std::memcpy(&texel, base + static_cast<ptrdiff_t>(ty) * pitch + tx * 4, 4);
                row[x] = BlendOver(row[x], texel, alpha256);
            }
            continue;
        }
        if (flat) {
            for (int x = xs; x < xe; ++x, u += dudx, v += dvdx) {
                int tx = std::clamp(static_cast<int>(u), 0, s.w - 1), ty = std::clamp(static_cast<int>(v), 0, s.h - 1);
                const uint8_t* px = s.pixels + static_cast<ptrdiff_t>(ty) * s.pitch + tx * 4;
                uint32_t sa = px[3];
                if (sa == 0 && mode != BlendMode::None && mode != BlendMode::Multiply) continue;
                if (white) {
                    Blend(row[x], px[0], px[1], px[2], Div255(sa * ca0), mode);
                } else {
                    Blend(row[x], Div255(px[0] * cr0), Div255(px[1] * cg0), Div255(px[2] * cb0), Div255(sa * ca0), mode);
                }
            }
            continue;
        }
        float r = A.r + drdx * fx + drdy * fy, g = A.g + dgdx * fx + dgdy * fy;
        float b = A.b + dbdx * fx + dbdy * fy, a = A.a + dadx * fx + dady * fy;
        for (int x = xs; x < xe; ++x) {
            int tx = std::clamp(static_cast<int>(u), 0, s.w - 1), ty = std::clamp(static_cast<int>(v), 0, s.h - 1);
            const uint8_t* px = s.pixels + static_cast<ptrdiff_t>(ty) * s.pitch + tx * 4;
            auto q = [](float c) { return static_cast<uint32_t>(std::clamp(c, 0.0f, 255.0f)); };
            Blend(row[x], Div255(px[0] * q(r)), Div255(px[1] * q(g)), Div255(px[2] * q(b)), Div255(px[3] * q(a)), mode);
            u += dudx, v += dvdx, r += drdx, g += dgdx, b += dbdx, a += dadx;
        }
    }
}

}  // namespace

void SoftwareRasterizer::Draw(SDL_Surface* target, const std::optional<Rect>& clip, const Texture* texture,
                              const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                              BlendMode blend) {
    if (!target || !vertices || vertexCount <= 0 || target->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    Target t{static_cast<uint32_t*>(target->pixels), target->pitch / 4, 0, 0, target->w, target->h};
    if (clip) {
        t.x0 = std::max(0, static_cast<int>(std::floor(clip->x)));
        t.y0 = std::max(0, static_cast<int>(std::floor(clip->y)));
        t.x1 = std::min(target->w, static_cast<int>(std::ceil(clip->x + clip->w)));
        t.y1 = std::min(target->h, static_cast<int>(std::ceil(clip->y + clip->h)));
        if (t.x0 >= t.x1 || t.y0 >= t.y1) return;
    }
    Source s;
    if (texture && texture->surface()) {
        SDL_Surface* src = texture->surface();
        s = {static_cast<const uint8_t*>(src->pixels), src->pitch, src->w, src->h};
    }
    if (indices && indexCount > 0) {
        for (int i = 0; i + 2 < indexCount; i += 3) {
            int a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
            Triangle(t, s, vertices[a], vertices[b], vertices[c], blend);
        }
    } else {
        for (int i = 0; i + 2 < vertexCount; i += 3) Triangle(t, s, vertices[i], vertices[i + 1], vertices[i + 2], blend);
    }
}

}  // namespace engine
