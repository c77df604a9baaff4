/*
 * Turns a string and its style into textured quads in world space. Setters that change the glyph
 * layout raise mDirty, and layout() rebuilds the cached result the next time it is asked for.
 * Anchor, character size and colour are applied after layout, so changing them costs no rebuild.
 * bounds() and Draw() both fetch the layout first and map its pixels through LayoutToWorld().
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

namespace engine {

void TextMesh::SetText(std::string text) {
    if (text == mText) return;
    mText = std::move(text);
    mDirty = true;
}

void TextMesh::SetFontSize(int size) {
    // A negative size becomes 0, which layout() reads as kDefaultFontSize.
    size = std::clamp(size, 0, RichText::kMaxSize);
    if (size != mFontSize) mFontSize = size, mDirty = true;
}

void TextMesh::SetAlignment(TextAlignment a) {
    if (a != mAlignment) mAlignment = a, mDirty = true;
}

void TextMesh::SetRichText(bool r) {
    if (r != mRichText) mRichText = r, mDirty = true;
}

void TextMesh::SetBold(bool b) {
    if (b != mBold) mBold = b, mDirty = true;
}

void TextMesh::SetLineSpacing(float s) {
    if (s != mLineSpacing) mLineSpacing = s, mDirty = true;
}

// Const because it only refills the mutable cache. The reference points at that member, so its
// contents change at the next rebuild. No wrap width is set, so lines break only at '\n'.
const TextLayout& TextMesh::layout() const {
    if (mDirty) {
        TextSettings s;
        s.style.size = mFontSize > 0 ? mFontSize : kDefaultFontSize;
        s.style.bold = mBold;
        s.style.color = Color::White();  // the tint multiplies at draw time
        s.richText = mRichText;
        s.alignment = mAlignment;
        s.lineSpacing = mLineSpacing;
        mLayout = TextLayout::Build(mText, s);
        mDirty = false;
    }
    return mLayout;
}

Vec3 TextMesh::LayoutToWorld(Vec2 p) const {
    const TextLayout& l = layout();
    Vec2 off = TextLayout::AnchorOffset(mAnchor, l.size);
    float k = mCharacterSize / 10.0f;
    // Layout y runs down and world y runs up, hence the minus. With character size 1, k is 0.1, so
    // a point 20 pixels right of the anchor lands 2 units along local x.
    Vec3 local{(p.x + off.x) * k, -(p.y + off.y) * k, 0};
    return transform() ? transform()->TransformPoint(local) : local;
}

Bounds TextMesh::bounds() const {
    const TextLayout& l = layout();
    // All four corners are needed because a rotated transform can make any of them the extreme
    // one.
    Bounds b(LayoutToWorld({0, 0}), {});
    b.Encapsulate(LayoutToWorld({l.size.x, 0}));
    b.Encapsulate(LayoutToWorld({l.size.x, l.size.y}));
    b.Encapsulate(LayoutToWorld({0, l.size.y}));
    return b;
}

void TextMesh::Draw(RenderDevice& device, const Camera& camera) {
    const TextLayout& l = layout();
    if (l.glyphs.empty() || mColor.a <= 0) return;
    struct Batch {
        const Texture* texture;
        std::vector<Vertex> verts;
        std::vector<int> idx;
    };
    // One batch per texture gives one draw call each, in the order the textures first appear in
    // the text.
    std::vector<Batch> batches;
    for (const GlyphQuad& q : l.glyphs) {
        Batch* b = nullptr;
        for (Batch& c : batches)
            if (c.texture == q.texture.get()) b = &c;
        // Growing the vector can move the batches, so b is looked up afresh for each glyph.
        if (!b) b = &batches.emplace_back(Batch{q.texture.get(), {}, {}});
        float tw = static_cast<float>(q.texture->width()), th = static_cast<float>(q.texture->height());
        float u0 = q.src.x / tw, v0 = q.src.y / th, u1 = (q.src.x + q.src.w) / tw, v1 = (q.src.y + q.src.h) / th;
        Color32 c = Color32::From(q.color * mColor);
        // Indices count from the batch's own first vertex: its second glyph has base 4 and uses 4,
        // 5, 6, 4, 6, 7.
        int base = static_cast<int>(b->verts.size());
        Vec2 corners[4] = {{q.dst.x, q.dst.y},
                           {q.dst.x + q.dst.w, q.dst.y},
                           {q.dst.x + q.dst.w, q.dst.y + q.dst.h},
                           {q.dst.x, q.dst.y + q.dst.h}};
        Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        for (int i = 0; i < 4; ++i) b->verts.push_back({camera.WorldToDevicePoint(LayoutToWorld(corners[i])), c, uvs[i]});
        for (int k : {0, 1, 2, 0, 2, 3}) b->idx.push_back(base + k);
    }
    for (Batch& b : batches)
        device.DrawGeometry(b.texture, b.verts.data(), static_cast<int>(b.verts.size()), b.idx.data(),
                            static_cast<int>(b.idx.size()), BlendMode::Alpha);
}

}  // namespace engine
