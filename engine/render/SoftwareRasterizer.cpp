#include "engine/render/SoftwareRasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {
namespace {

struct Target {
    uint32_t* pixels;
    int pitch;  // in pixels
    int x0, y0, x1, y1;  // clip, half-open
    int ox = 0, oy = 0;  // the device pixel at pixels[0]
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

// Alpha blending of an xRGB colour with alpha `sa` (1..254) over an ARGB pixel, red and blue in one
// multiply. Free of branches, so that loops over runs of such pixels vectorise.
inline uint32_t BlendPartial(uint32_t dst, uint32_t src, uint32_t sa) {
    uint32_t a = sa + (sa >> 7), ia = 256 - a;
    uint32_t rb = (((src & 0xFF00FF) * a + (dst & 0xFF00FF) * ia) >> 8) & 0xFF00FF;
    uint32_t g = (((src & 0x00FF00) * a + (dst & 0x00FF00) * ia) >> 8) & 0x00FF00;
    uint32_t da = sa + (((dst >> 24) * ia) >> 8);
    return (da << 24) | rb | g;
}

// An ARGB texel, its alpha scaled by `alpha256` in 0..256, over an ARGB pixel; exact at alpha 0 and 255.
inline uint32_t BlendOverArgb(uint32_t dst, uint32_t argb, uint32_t alpha256) {
    uint32_t sa = ((argb >> 24) * alpha256) >> 8;
    if (sa == 0) return dst;
    if (sa == 255) return 0xFF000000u | argb;  // what the sums give for an opaque texel
    return BlendPartial(dst, argb & 0xFFFFFF, sa);
}

// The same for a texel in RGBA32 bytes.
inline uint32_t BlendOver(uint32_t dst, uint32_t rgba, uint32_t alpha256) {
    const uint32_t argb = (rgba & 0xFF000000u) | ((rgba & 0xFF) << 16) | (rgba & 0xFF00) | ((rgba >> 16) & 0xFF);
    return BlendOverArgb(dst, argb, alpha256);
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
        uint32_t* row = t.pixels + static_cast<ptrdiff_t>(y - t.oy) * t.pitch - t.ox;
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

// A textured quad of one colour drawn with the same corners frame after frame (interface images,
// panels, glyphs, still sprites) is drawn once into a copy of its own, exactly as the triangles
// would draw it, and that copy is cut into runs per row: clear runs are skipped, opaque ones copied
// and the rest blended as before. A white quad keeps its alpha out of the copy, so fades reuse it.
struct Prescaled {
    struct Run {
        int start, length;
        bool opaque;
    };
    uint64_t version = 0;
    int64_t lastFrame = 0;
    int xs = 0, ys = 0, w = 0, h = 0;  // device pixels covered
    std::vector<uint32_t> pixels;
    std::vector<Run> runs;
    std::vector<int> rowRuns;  // first run of each row, and one past the last row
};

struct PrescaleKey {
    uint64_t texture;
    Vertex v[4];  // a white quad's alpha is left at 255
    bool operator==(const PrescaleKey& o) const {
        return texture == o.texture && std::memcmp(v, o.v, sizeof v) == 0;
    }
};
static_assert(sizeof(Vertex) == 20);

struct PrescaleKeyHash {
    size_t operator()(const PrescaleKey& k) const {
        uint32_t f[20];
        std::memcpy(f, k.v, sizeof f);
        size_t h = std::hash<uint64_t>()(k.texture);
        for (uint32_t v : f) h = h * 1000003u ^ v;
        return h;
    }
};

bool IsWhite(Color32 c) { return c.r == 255 && c.g == 255 && c.b == 255; }

constexpr int64_t kKeepFrames = 120;
constexpr size_t kMaxCachedTexels = 16u << 20;  // 64 MB
constexpr float kMaxSide = 8192;

struct PrescaleEntry {
    size_t hash;
    PrescaleKey key;
    Prescaled copy;
};

// Entries are kept sorted by hash. Copies let go keep their storage for the next ones, so art that
// stops and moves again (a turning field at rest) is copied without allocating.
struct PrescaleCache {
    std::vector<PrescaleEntry> entries;
    std::vector<Prescaled> spare;
    // Hashes of the quads met last frame (sorted) and this frame: a quad drawn again where it was
    // drawn the frame before gets its copy. A hash shared by two quads only costs an early copy.
    std::vector<size_t> seenBefore, seenNow;
    int64_t frame = 1;
    size_t texels = 0;  // held by entries and spares alike

    PrescaleEntry* Find(size_t hash, const PrescaleKey& key) {
        auto it = std::lower_bound(entries.begin(), entries.end(), hash,
                                   [](const PrescaleEntry& e, size_t h) { return e.hash < h; });
        for (; it != entries.end() && it->hash == hash; ++it)
            if (it->key == key) return &*it;
        return nullptr;
    }
    // A fresh entry, on a spare's storage when one is big enough.
    Prescaled& Insert(size_t hash, const PrescaleKey& key, size_t pixels) {
        auto fits = std::find_if(spare.begin(), spare.end(),
                                 [&](const Prescaled& p) { return p.pixels.capacity() >= pixels; });
        if (fits == spare.end() && !spare.empty()) fits = spare.end() - 1;
        Prescaled copy;
        if (fits != spare.end()) {
            copy = std::move(*fits);
            spare.erase(fits);
        }
        auto at = std::upper_bound(entries.begin(), entries.end(), hash,
                                   [](size_t h, const PrescaleEntry& e) { return h < e.hash; });
        return entries.insert(at, PrescaleEntry{hash, key, std::move(copy)})->copy;
    }
    void Release(Prescaled&& copy) {
        if (spare.size() < kMaxSpare) {
            spare.push_back(std::move(copy));
        } else {
            texels -= copy.pixels.capacity();
        }
    }
    // Frees spares until `more` texels fit in the budget; false when they still do not.
    bool MakeRoom(size_t more) {
        while (texels + more > kMaxCachedTexels && !spare.empty()) {
            texels -= spare.back().pixels.capacity();
            spare.pop_back();
        }
        return texels + more <= kMaxCachedTexels;
    }
    static constexpr size_t kMaxSpare = 256;
};

PrescaleCache& Cache() {
    static PrescaleCache c;
    return c;
}


void Build(Prescaled& p, const Source& s, const PrescaleKey& key, uint64_t version) {
    p.version = version;
    float x0 = key.v[0].position.x, x1 = x0, y0 = key.v[0].position.y, y1 = y0;
    for (const Vertex& v : key.v) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    p.xs = static_cast<int>(std::floor(x0)) - 1;
    p.ys = static_cast<int>(std::floor(y0)) - 1;
    p.w = static_cast<int>(std::ceil(x1)) + 1 - p.xs;
    p.h = static_cast<int>(std::ceil(y1)) + 1 - p.ys;
    p.pixels.assign(static_cast<size_t>(p.w) * static_cast<size_t>(p.h), 0);
    // Copy mode writes each covered texel (tinted as the blend would tint it) with its alpha.
    Target grid{p.pixels.data(), p.w, p.xs, p.ys, p.xs + p.w, p.ys + p.h, p.xs, p.ys};
    Triangle(grid, s, key.v[0], key.v[1], key.v[2], BlendMode::None);
    Triangle(grid, s, key.v[0], key.v[2], key.v[3], BlendMode::None);
    p.runs.clear();
    p.rowRuns.assign(1, 0);
    for (int y = 0; y < p.h; ++y) {
        const uint32_t* row = p.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(p.w);
        int kind = 0;  // of the run being built: 0 clear, 1 opaque, 2 blended
        for (int x = 0; x < p.w; ++x) {
            const uint32_t a = row[x] >> 24;
            const int k = a == 0 ? 0 : a == 255 ? 1 : 2;
            if (k == 0) {
                kind = 0;
                continue;
            }
            if (k == kind) {
                ++p.runs.back().length;
                continue;
            }
            p.runs.push_back({x, 1, k == 1});
            kind = k;
        }
        p.rowRuns.push_back(static_cast<int>(p.runs.size()));
    }
}

// Null when the quad is not (yet) worth a copy.
const Prescaled* Lookup(const Texture& texture, const Source& s, const Vertex* quad) {
    auto& c = Cache();
    PrescaleKey key;
    key.texture = texture.id();
    const Color32 color = quad[0].color;
    for (int i = 0; i < 4; ++i) {
        if (!(quad[i].color == color)) return nullptr;
        key.v[i] = quad[i];
        if (IsWhite(color)) key.v[i].color.a = 255;
    }
    const size_t hash = PrescaleKeyHash()(key);
    if (PrescaleEntry* e = c.Find(hash, key)) {
        Prescaled& p = e->copy;
        if (p.version != texture.version()) {
            c.texels -= p.pixels.capacity();
            Build(p, s, key, texture.version());
            c.texels += p.pixels.capacity();
        }
        p.lastFrame = c.frame;
        return &p;
    }
    // A quad gets its copy the second frame running that it is drawn: moving art never does.
    c.seenNow.push_back(hash);
    if (!std::binary_search(c.seenBefore.begin(), c.seenBefore.end(), hash)) return nullptr;
    float x0 = quad[0].position.x, x1 = x0, y0 = quad[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, quad[i].position.x), x1 = std::max(x1, quad[i].position.x);
        y0 = std::min(y0, quad[i].position.y), y1 = std::max(y1, quad[i].position.y);
    }
    if (!(x1 - x0 < kMaxSide && y1 - y0 < kMaxSide && std::fabs(x0) < kMaxSide && std::fabs(y0) < kMaxSide)) return nullptr;
    const size_t size = static_cast<size_t>(x1 - x0 + 3) * static_cast<size_t>(y1 - y0 + 3);
    if (!c.MakeRoom(size)) return nullptr;
    Prescaled& p = c.Insert(hash, key, size);
    c.texels -= p.pixels.capacity();
    Build(p, s, key, texture.version());
    p.lastFrame = c.frame;
    c.texels += p.pixels.capacity();
    return &p;
}

void DrawPrescaled(const Target& t, const Prescaled& p, Color32 color) {
    const int y0 = std::max(t.y0, p.ys), y1 = std::min(t.y1, p.ys + p.h);
    const int cx0 = t.x0 - p.xs, cx1 = t.x1 - p.xs;  // the clip in the copy's columns
    const bool white = IsWhite(color);
    const uint32_t alpha256 = white ? color.a + (color.a >> 7u) : 256;
    for (int y = y0; y < y1; ++y) {
        const int gy = y - p.ys;
        const uint32_t* src = p.pixels.data() + static_cast<size_t>(gy) * static_cast<size_t>(p.w);
        uint32_t* row = t.pixels + static_cast<ptrdiff_t>(y) * t.pitch;
        for (int i = p.rowRuns[static_cast<size_t>(gy)]; i < p.rowRuns[static_cast<size_t>(gy) + 1]; ++i) {
            const Prescaled::Run& run = p.runs[static_cast<size_t>(i)];
            const int a = std::max(run.start, cx0), b = std::min(run.start + run.length, cx1);
            if (a >= b) continue;
            uint32_t* out = row + p.xs;
            if (run.opaque && alpha256 == 256) {
                std::memcpy(out + a, src + a, static_cast<size_t>(b - a) * 4);
                continue;
            }
            if (white && alpha256 == 256) {  // every alpha in the run lies in 1..254
                for (int x = a; x < b; ++x) out[x] = BlendPartial(out[x], src[x] & 0xFFFFFF, src[x] >> 24);
                continue;
            }
            for (int x = a; x < b; ++x) {
                const uint32_t px = src[x];
                if (white) {
                    out[x] = BlendOverArgb(out[x], px, alpha256);
                } else {
                    Blend(out[x], (px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF, px >> 24, BlendMode::Alpha);
                }
            }
        }
    }
}

}  // namespace

void SoftwareRasterizer::BeginFrame() {
    auto& c = Cache();
    ++c.frame;
    std::swap(c.seenBefore, c.seenNow);
    c.seenNow.clear();
    std::sort(c.seenBefore.begin(), c.seenBefore.end());
    if (c.frame % 30 != 0) return;
    std::erase_if(c.entries, [&](PrescaleEntry& e) {
        if (e.copy.lastFrame >= c.frame - kKeepFrames) return false;
        c.Release(std::move(e.copy));
        return true;
    });
}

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
            // Quads (base + 0 1 2, 0 2 3) that are upright rectangles may come from the resampled copies.
            if (blend == BlendMode::Alpha && s.pixels && i + 5 < indexCount && i % 6 == 0) {
                const int base = indices[i];
                static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
                bool quad = base >= 0 && base + 3 < vertexCount;
                for (int k = 0; k < 6 && quad; ++k) quad = indices[i + k] == base + kQuad[k];
                if (quad)
                    if (const Prescaled* p = Lookup(*texture, s, vertices + base)) {
                        DrawPrescaled(t, *p, vertices[base].color);
                        i += 3;
                        continue;
                    }
            }
            int a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
            Triangle(t, s, vertices[a], vertices[b], vertices[c], blend);
        }
    } else {
        for (int i = 0; i + 2 < vertexCount; i += 3) Triangle(t, s, vertices[i], vertices[i + 1], vertices[i + 2], blend);
    }
}

}  // namespace engine
