/*
 * Draws a sprite as one to four textured quads and works out its world box. Draw narrows the
 * device's clip to the material's viewport, cuts the rect where a scrolled texture wraps round,
 * sends all pieces in one call and then puts the earlier clip back. The box comes from
 * WorldCorners, which keeps its last result; Draw transforms its own points instead, through the
 * same LocalMap.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

// Sprite-rect coordinates (s, t in 0..1 from the bottom-left) to local units, with flips about the pivot.
struct LocalMap {
    Rect r;
    bool fx, fy;
    Vec3 At(float s, float t) const {
        float x = r.x + s * r.w, y = r.y + t * r.h;
        // The pivot is the local origin, so negating mirrors about it: a rect from -0.25 to 0.75
        // then runs from 0.25 to -0.75.
        return {fx ? -x : x, fy ? -y : y, 0};
    }
};

// Splits 0..1 into at most two pieces whose sample range, shifted by `offset` and wrapped, stays in 0..1.
int WrapPieces(float offset, float (&from)[2][2], float (&sample)[2][2]) {
    // Taking off the floor wraps negative scrolls too: -0.25 becomes 0.75.
    float o = offset - std::floor(offset);
    // A shift this close to a whole turn counts as none, which avoids a sliver of a second piece.
    if (o <= 1e-6f || o >= 1 - 1e-6f) {
        from[0][0] = 0, from[0][1] = 1, sample[0][0] = 0, sample[0][1] = 1;
        return 1;
    }
    // With o = 0.25, the rect's 0..0.75 shows texture 0.25..1 and its 0.75..1 shows 0..0.25.
    from[0][0] = 0, from[0][1] = 1 - o, sample[0][0] = o, sample[0][1] = 1;
    from[1][0] = 1 - o, from[1][1] = 1, sample[1][0] = 0, sample[1][1] = o;
    return 2;
}

bool SameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

}  // namespace

// Copying a shared material first keeps the caller's changes away from its other users.
// SetSharedMaterial clears the ownership flag, so the next call here copies again.
Material& SpriteRenderer::material() {
    if (!mMaterial)
        mMaterial = std::make_shared<Material>();
    else if (!mOwnsMaterial)
        mMaterial = std::make_shared<Material>(*mMaterial);
    mOwnsMaterial = true;
    return *mMaterial;
}

bool SpriteRenderer::WorldCorners(Vec3 out[4]) const {
    if (!mSprite || !transform()) return false;
    const Rect local = mSprite->localRect();
    Transform* t = transform();
    Corners& c = mCorners;
    // The setters need not reset the cache, since everything the corners depend on is compared
    // here.
    if (!c.known || c.pose != t->poseVersion() || !SameRect(c.local, local) || c.flipX != mFlipX || c.flipY != mFlipY) {
        LocalMap m{local, mFlipX, mFlipY};
        c.at[0] = m.At(0, 0);
        c.at[1] = m.At(1, 0);
        c.at[2] = m.At(1, 1);
        c.at[3] = m.At(0, 1);
        t->TransformPoints(c.at, 4);
        c.known = true;
        c.pose = t->poseVersion();
        c.local = local;
        c.flipX = mFlipX;
        c.flipY = mFlipY;
    }
    for (int i = 0; i < 4; ++i) out[i] = c.at[i];
    return true;
}

Bounds SpriteRenderer::bounds() const {
    Vec3 c[4];
    if (!WorldCorners(c)) return Bounds(transform() ? transform()->position() : Vec3{}, {});
    Vec3 mn = c[0], mx = c[0];
    for (int i = 1; i < 4; ++i) {
        mn = {std::min(mn.x, c[i].x), std::min(mn.y, c[i].y), std::min(mn.z, c[i].z)};
        mx = {std::max(mx.x, c[i].x), std::max(mx.y, c[i].y), std::max(mx.z, c[i].z)};
    }
    return Bounds::FromMinMax(mn, mx);
}

void SpriteRenderer::Draw(RenderDevice& device, const Camera& camera) {
    if (!mSprite || !mSprite->texture() || mColor.a <= 0.0f) return;
    if (mSprite->rect().w <= 0 || mSprite->rect().h <= 0) return;

    std::optional<Rect> previousClip = device.clipRect();
    bool clipped = false;
    if (mMaterial) {
        if (auto vc = mMaterial->ViewportClip()) {
            float W = static_cast<float>(device.width()), H = static_cast<float>(device.height());
            // The viewport is in fractions measured from the bottom, the device rect in pixels
            // from the top: y 0.25 and h 0.5 on a height of 400 give top 100, height 200.
            Rect r{vc->x * W, (1.0f - (vc->y + vc->h)) * H, vc->w * W, vc->h * H};
            if (previousClip) {  // stay inside an outer clip
                float x0 = std::max(r.x, previousClip->x), y0 = std::max(r.y, previousClip->y);
                float x1 = std::min(r.x + r.w, previousClip->x + previousClip->w);
                float y1 = std::min(r.y + r.h, previousClip->y + previousClip->h);
                r = {x0, y0, x1 - x0, y1 - y0};
            }
            if (r.w <= 0 || r.h <= 0) return;
            device.SetClipRect(r);
            clipped = true;
        }
    }

    Vec2 scroll = mMaterial ? mMaterial->TextureScroll() : Vec2{};
    float fs[2][2], ss[2][2], ft[2][2], st[2][2];
    int ns = WrapPieces(scroll.x, fs, ss);
    int nt = WrapPieces(scroll.y, ft, st);

    LocalMap m{mSprite->localRect(), mFlipX, mFlipY};
    Transform* tr = transform();
    const float u0 = mSprite->u0(), u1 = mSprite->u1(), vTop = mSprite->v0(), vBottom = mSprite->v1();
    Color32 col = Color32::From(mColor);

    // Two pieces each way make at most four quads, with 4 vertices and 6 indices apiece.
    Vertex verts[16];
    int idx[24];
    int nv = 0, ni = 0;
    // s and t place the corner on the sprite; a and b choose the texel, with b counted from the
    // bottom edge.
    auto vertex = [&](float s, float t, float a, float b) {
        Vec2 p = camera.WorldToDevicePoint(tr->TransformPoint(m.At(s, t)));
        verts[nv++] = {p, col, {u0 + (u1 - u0) * a, vBottom + (vTop - vBottom) * b}};
    };
    for (int i = 0; i < ns; ++i) {
        for (int j = 0; j < nt; ++j) {
            int base = nv;
            vertex(fs[i][0], ft[j][0], ss[i][0], st[j][0]);
            vertex(fs[i][1], ft[j][0], ss[i][1], st[j][0]);
            vertex(fs[i][1], ft[j][1], ss[i][1], st[j][1]);
            vertex(fs[i][0], ft[j][1], ss[i][0], st[j][1]);
            for (int k : {0, 1, 2, 0, 2, 3}) idx[ni++] = base + k;
        }
    }
    device.DrawGeometry(mSprite->texture().get(), verts, nv, idx, ni, mBlend);
    if (clipped) device.SetClipRect(previousClip);
}

}  // namespace engine
