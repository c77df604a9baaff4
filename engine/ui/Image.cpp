/*
 * Turns a sprite, or a flat colour, into quads, and answers pointer hits against the rect and,
 * with a threshold set, the sprite's alpha. Populate and SpriteUV both start from DrawRect, the
 * rect after aspect fitting: one goes from the rect to texture coordinates, the other from a local
 * point back to a place in the sprite, where Raycast reads a pixel. Border scaling and fill rules
 * are written out in both, so a change in one needs its match in the other, or hits drift from the
 * picture.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Canvas units per sprite texture pixel.
float UnitsPerPixel(const Sprite& s) { return Canvas::kReferencePixelsPerUnit / s.pixelsPerUnit(); }

// Maps a coordinate of a nine-sliced axis back to sprite pixels: `p` within [r0, r1] drawn with end
// pieces of size a and b (local units) that show `pa` and `pb` pixels of a `total`-pixel axis.
float SliceToPixels(float p, float r0, float r1, float a, float b, float pa, float pb, float total) {
    // With r0 0, r1 100, a and b 20, pa and pb 10 and total 50: p 10 gives 5, p 90 gives 45, and p
    // 50 is halfway along the middle and gives 25.
    if (a > 0 && p < r0 + a) return (p - r0) / a * pa;
    if (b > 0 && p > r1 - b) return total - (r1 - p) / b * pb;
    float mid0 = r0 + a, mid1 = r1 - b;
    float span = mid1 - mid0;
    float t = span > 1e-6f ? (p - mid0) / span : 0.5f;
    return pa + t * (total - pa - pb);
}

}  // namespace

Vec2 Image::NativeSize() const {
    const auto& s = activeSprite();
    if (!s) return {};
    // A sprite 64 pixels wide at 50 pixels per unit has k = 2 and is 128 canvas units wide.
    float k = UnitsPerPixel(*s);
    return {s->rect().w * k, s->rect().h * k};
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!activeSprite() || !rt) return;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(NativeSize());
}

Rect Image::DrawRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    const auto& s = activeSprite();
    if (!s || !mPreserveAspect || mType == Type::Sliced || r.w <= 0 || r.h <= 0) return r;
    float aspect = s->rect().h > 0 ? s->rect().w / s->rect().h : 1.0f;
    Vec2 pivot = rt->pivot();
    // A square sprite in a 200 by 100 rect with pivot x 0.5 takes the else branch: w is 100 and x
    // moves right by 50, the pivot sharing out the spare space.
    if (aspect > r.w / r.h) {
        float h = r.w / aspect;
        r.y += (r.h - h) * pivot.y;
        r.h = h;
    } else {
        float w = r.h * aspect;
        r.x += (r.w - w) * pivot.x;
        r.w = w;
    }
    return r;
}

void Image::Populate(UIMeshList& out) const {
    Rect r = DrawRect();
    if (r.w <= 0 || r.h <= 0) return;
    const auto& s = activeSprite();
    // The mesh is added before it is known to hold anything, so the empty fill below has to remove
    // it again.
    UIMesh& mesh = out.Add(s ? s->texture() : nullptr);
    float u0 = s ? s->u0() : 0, v0 = s ? s->v0() : 0, u1 = s ? s->u1() : 1, v1 = s ? s->v1() : 1;

    if (mType == Type::Sliced && s && !s->border().IsZero() && s->texture()) {
        SpriteBorder b = s->border();
        float k = UnitsPerPixel(*s);
        float l = b.left * k, rr = b.right * k, bo = b.bottom * k, t = b.top * k;
        // Borders larger than the rect shrink together.
        if (l + rr > r.w && l + rr > 0) {
            float f = r.w / (l + rr);
            l *= f, rr *= f;
        }
        if (bo + t > r.h && bo + t > 0) {
            float f = r.h / (bo + t);
            bo *= f, t *= f;
        }
        float tw = static_cast<float>(s->texture()->width()), th = static_cast<float>(s->texture()->height());
        const float xs[4] = {r.x, r.x + l, r.x + r.w - rr, r.x + r.w};
        const float ys[4] = {r.y, r.y + bo, r.y + r.h - t, r.y + r.h};
        // u and v span the whole texture, so border pixels are divided by the texture's size, not
        // the sprite's; shrunk borders still show all their pixels.
        const float us[4] = {u0, u0 + b.left / tw, u1 - b.right / tw, u1};
        const float vs[4] = {v1, v1 - b.bottom / th, v0 + b.top / th, v0};  // bottom to top
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !mFillCenter) continue;
                Rect q{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                if (q.w <= 0 || q.h <= 0) continue;
                mesh.AddRect(q, color(), us[i], vs[j + 1], us[i + 1], vs[j]);
            }
    } else if (mType == Type::Filled) {
        if (mFillAmount <= 0) {
            out.RemoveLast();
            return;
        }
        float f = mFillAmount;
        if (mFillMethod == FillMethod::Horizontal) {
            // A quarter fill of a rect 200 wide draws 50 units; from the right, x moves by 150 and
            // u0 to the last quarter, so the picture is cut and not squeezed.
            float w = r.w * f, du = (u1 - u0) * f;
            if (mFillOrigin == kOriginRight) {
                r.x += r.w - w;
                u0 = u1 - du;
            } else {
                u1 = u0 + du;
            }
            r.w = w;
        } else {
            float h = r.h * f, dv = (v1 - v0) * f;  // v runs down the texture
            if (mFillOrigin == kOriginTop) {
                r.y += r.h - h;
                v1 = v0 + dv;
            } else {
                v0 = v1 - dv;
            }
            r.h = h;
        }
        mesh.AddRect(r, color(), u0, v0, u1, v1);
    } else {
        mesh.AddRect(r, color(), u0, v0, u1, v1);
    }
}

std::optional<Vec2> Image::SpriteUV(Vec2 p) const {
    const auto& s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return std::nullopt;
    Rect r = DrawRect();
    if (r.w <= 0 || r.h <= 0 || !r.Contains(p)) return std::nullopt;
    if (mType == Type::Sliced && !s->border().IsZero()) {
        SpriteBorder b = s->border();
        float k = UnitsPerPixel(*s);
        float l = b.left * k, rr = b.right * k, bo = b.bottom * k, t = b.top * k;
        if (l + rr > r.w && l + rr > 0) {
            float f = r.w / (l + rr);
            l *= f, rr *= f;
        }
        if (bo + t > r.h && bo + t > 0) {
            float f = r.h / (bo + t);
            bo *= f, t *= f;
        }
        float pw = s->rect().w, ph = s->rect().h;
        float px = SliceToPixels(p.x, r.x, r.x + r.w, l, rr, b.left, b.right, pw);
        float py = SliceToPixels(p.y, r.y, r.y + r.h, bo, t, b.bottom, b.top, ph);
        return Vec2{pw > 0 ? px / pw : 0, ph > 0 ? py / ph : 0};
    }
    Vec2 uv{(p.x - r.x) / r.w, (p.y - r.y) / r.h};
    if (mType == Type::Filled) {
        float along = mFillMethod == FillMethod::Horizontal ? uv.x : uv.y;
        // Right and top are both 1; a fill of 0.3 from the right keeps uv.x 0.8, since 1 - 0.8 is
        // 0.2.
        if (mFillOrigin == 1) along = 1 - along;
        if (along > mFillAmount) return std::nullopt;
    }
    return uv;
}

bool Image::Raycast(Vec2 screenPoint, const Camera* eventCamera) const {
    if (!Graphic::Raycast(screenPoint, eventCamera)) return false;
    if (mAlphaThreshold <= 0) return true;
    if (mAlphaThreshold > 1) return false;
    const auto& s = activeSprite();
    // Without a sprite or texture there is no alpha to read, so the rect alone decides.
    if (!s || !s->texture()) return true;
    auto local = ScreenToLocal(screenPoint, eventCamera);
    if (!local) return false;
    auto uv = SpriteUV(*local);
    if (!uv) return false;
    Rect sr = s->rect();
    // Sprite rects count from the texture's top-left; uv counts from the sprite's bottom-left.
    float fx = sr.x + std::clamp(uv->x, 0.0f, 1.0f) * sr.w;
    float fy = sr.y + (1.0f - std::clamp(uv->y, 0.0f, 1.0f)) * sr.h;
    // A uv of 1 lands one past the last pixel: a sprite at x 64 and 32 wide gives 96, which is
    // held to 95.
    int x = std::min(static_cast<int>(std::floor(fx)), static_cast<int>(sr.x + sr.w) - 1);
    int y = std::min(static_cast<int>(std::floor(fy)), static_cast<int>(sr.y + sr.h) - 1);
    return s->texture()->GetPixel(x, y).a >= mAlphaThreshold;
}

}  // namespace engine
