/*
 * Lays out one piece of text, places it on the object's plane in world space and draws it as glyph
 * quads with an optional shadow, outline and vertical colour gradient. The text is resolved afresh
 * from an override, the shared language and a default, and a cached layout is rebuilt when that
 * result or a layout setting changes. Bounds and drawing both map layout pixels to the world
 * through the same function, so they agree on scale and centring. Attached texts sit in the
 * ticker's list, through which the static step advances the ages that drive the fade.
 */
#include "engine/particles/ParticleText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleTicker.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RichText.h"

namespace engine {
namespace {

// One language serves every instance; being a function-local static, it is built on first use.
std::string& LanguageRef() {
    static std::string language;
    return language;
}

// Cuts at the first separator, so "pt-BR" and "pt_PT" both give "pt". The result views the
// argument's characters and must not outlive them.
std::string_view BaseLanguage(std::string_view tag) {
    size_t cut = tag.find_first_of("-_");
    return cut == std::string_view::npos ? tag : tag.substr(0, cut);
}

}  // namespace

ParticleText::ParticleText() = default;
// The ticker holds raw pointers, so the object has to leave its list before its memory goes.
ParticleText::~ParticleText() { ParticleTicker::Remove(this); }

void ParticleText::SetLanguage(std::string language) { LanguageRef() = std::move(language); }
const std::string& ParticleText::Language() { return LanguageRef(); }

// Drops any override, so the language table counts again. The layout needs no dirty flag here,
// because layout() compares the resolved string itself.
void ParticleText::SetTexts(std::string defaultText, std::map<std::string, std::string> byLanguage) {
    mDefault = std::move(defaultText);
    mByLanguage = std::move(byLanguage);
    mHasOverride = false;
    mOverride.clear();
}

void ParticleText::SetText(std::string text) {
    mOverride = std::move(text);
    mHasOverride = true;
}

// An override wins even when empty. Next comes the exact tag, then the first entry in key order
// with the same base language: "zh-HK" takes "zh-CN" ahead of "zh-TW". The default comes last.
std::string ParticleText::text() const {
    if (mHasOverride) return mOverride;
    const std::string& lang = Language();
    if (!lang.empty()) {
        if (auto it = mByLanguage.find(lang); it != mByLanguage.end()) return it->second;
        std::string_view base = BaseLanguage(lang);
        for (auto& [tag, value] : mByLanguage)
            if (BaseLanguage(tag) == base) return value;
    }
    return mDefault;
}

// Sets the layout resolution, not the size in the world: LayoutToWorld divides by this value
// again.
void ParticleText::SetFontSize(int px) {
    px = std::clamp(px, RichText::kMinSize, RichText::kMaxSize);
    if (px != mFontSize) mFontSize = px, mDirty = true;
}

void ParticleText::SetBold(bool b) {
    if (b != mBold) mBold = b, mDirty = true;
}

void ParticleText::SetFont(std::shared_ptr<Font> font) {
    mFont = std::move(font);
    mDirty = true;
}

// A zero, negative or non-finite lifetime is stored as 0, which Draw takes as no fade.
void ParticleText::SetFade(Gradient fade, float lifetime) {
    mFade = std::move(fade);
    mLifetime = std::isfinite(lifetime) && lifetime > 0 ? lifetime : 0.0f;
}

void ParticleText::OnAttach() {
    Drawable::OnAttach();
    ParticleTicker::Add(this);
}

void ParticleText::OnHierarchyActiveChanged(bool active) {
    Drawable::OnHierarchyActiveChanged(active);
    // Reactivating the object replays the fade from its start.
    if (active) mAge = 0;
}

void ParticleText::OnBeforeDestroy() {
    Drawable::OnBeforeDestroy();
    ParticleTicker::Remove(this);
}

void ParticleText::StepAll(float deltaTime) {
    if (!std::isfinite(deltaTime) || deltaTime <= 0) return;
    for (ParticleText* t : ParticleTicker::Texts())
        if (t->gameObject() && t->gameObject()->activeInHierarchy()) t->mAge = std::min(t->mAge + deltaTime, 1e6f);
}

// Comparing the text on each call picks up a language change without any notification. The
// returned reference is to the cached member, which a later rebuild overwrites.
const TextLayout& ParticleText::layout() const {
    std::string now = text();
    if (mDirty || now != mLayoutText) {
        TextSettings s;
        s.style.size = mFontSize;
        s.style.bold = mBold;
        // White because Draw ignores the layout's colour and sets its own on the vertices.
        s.style.color = Color::White();
        s.richText = false;
        s.alignment = TextAlignment::Center;
        s.font = mFont;
        mLayout = TextLayout::Build(now, s);
        mLayoutText = std::move(now);
        mDirty = false;
    }
    return mLayout;
}

// Layout pixels run down from the top left, while local space is centred with y up. With mSize 2,
// font size 50 and a 100 by 50 layout, k is 0.04 and pixel (0, 0) lands at (-2, 1, 0).
Vec3 ParticleText::LayoutToWorld(Vec2 p) const {
    const TextLayout& l = layout();
    float k = mSize / static_cast<float>(mFontSize);
    Vec3 local{(p.x - l.size.x * 0.5f) * k, -(p.y - l.size.y * 0.5f) * k, 0};
    return transform() ? transform()->TransformPoint(local) : local;
}

Bounds ParticleText::bounds() const {
    const TextLayout& l = layout();
    // Outline and shadow are fractions of the font size: 0.05 and 0.04 at 50 px pad by 4.5 px. All
    // four corners are taken below because the transform may rotate the text.
    float pad = (mOutlineWidth + std::fabs(mShadowOffset)) * static_cast<float>(mFontSize);
    Bounds b(LayoutToWorld({-pad, -pad}), {});
    b.Encapsulate(LayoutToWorld({l.size.x + pad, -pad}));
    b.Encapsulate(LayoutToWorld({l.size.x + pad, l.size.y + pad}));
    b.Encapsulate(LayoutToWorld({-pad, l.size.y + pad}));
    return b;
}

void ParticleText::Draw(RenderDevice& device, const Camera& camera) {
    const TextLayout& l = layout();
    if (l.glyphs.empty()) return;
    // Past its lifetime the text keeps the gradient's end value.
    Color fade = mLifetime > 0 ? mFade.Evaluate(Clamp01(mAge / mLifetime)) : Color::White();
    float alpha = mColor.a * fade.a;
    if (alpha <= 0.002f) return;

    struct Batch {
        const Texture* texture;
        std::vector<Vertex> verts;
        std::vector<int> idx;
    };
    std::vector<Batch> batches;
    // The returned reference lasts only until another texture adds a batch, so pass looks it up
    // again for each glyph.
    auto batchFor = [&](const Texture* t) -> Batch& {
        for (Batch& b : batches)
            if (b.texture == t) return b;
        return batches.emplace_back(Batch{t, {}, {}});
    };
    // One copy of every glyph, moved by `offset` layout pixels, coloured top to bottom.
    auto pass = [&](Vec2 offset, Color top, Color bottom) {
        Color32 ct = Color32::From(top), cb = Color32::From(bottom);
        for (const GlyphQuad& q : l.glyphs) {
            if (!q.texture) continue;
            Batch& b = batchFor(q.texture.get());
            float tw = static_cast<float>(q.texture->width()), th = static_cast<float>(q.texture->height());
            float u0 = q.src.x / tw, v0 = q.src.y / th, u1 = (q.src.x + q.src.w) / tw, v1 = (q.src.y + q.src.h) / th;
            float x0 = q.dst.x + offset.x, y0 = q.dst.y + offset.y, x1 = x0 + q.dst.w, y1 = y0 + q.dst.h;
            // The colour runs over the line, not each glyph, so letters of one word match.
            auto mix = [&](float y) {
                float t = l.size.y > 0 ? Clamp01(y / l.size.y) : 0.0f;
                return Color32::From(Color::Lerp(top, bottom, t));
            };
            Color32 c0 = (top == bottom) ? ct : mix(y0), c1 = (top == bottom) ? cb : mix(y1);
            // Indices count from the quad's first vertex in its batch; the two triangles share the
            // diagonal 0-2.
            int base = static_cast<int>(b.verts.size());
            b.verts.push_back({camera.WorldToDevicePoint(LayoutToWorld({x0, y0})), c0, {u0, v0}});
            b.verts.push_back({camera.WorldToDevicePoint(LayoutToWorld({x1, y0})), c0, {u1, v0}});
            b.verts.push_back({camera.WorldToDevicePoint(LayoutToWorld({x1, y1})), c1, {u1, v1}});
            b.verts.push_back({camera.WorldToDevicePoint(LayoutToWorld({x0, y1})), c1, {u0, v1}});
            for (int k : {0, 1, 2, 0, 2, 3}) b.idx.push_back(base + k);
        }
    };
    auto withAlpha = [&](Color c) {
        Color f = c * fade;
        f.a = c.a * alpha;
        return f;
    };

    // The outline is many overlapping copies, and a fading fill lets it show through: fade what lies
    // under the fill faster, so the word thins out instead of darkening.
    const float under = alpha * alpha * alpha;
    const float em = static_cast<float>(mFontSize);
    if (mShadowOffset != 0) {
        Color s = fade * Color(0, 0, 0, 1);
        // At alpha 0.5, under is 0.125 and the shadow's alpha about 0.056.
        s.a = 0.45f * under;
        pass({mShadowOffset * em, mShadowOffset * em}, s, s);
    }
    if (mOutlineWidth > 0 && mOutlineColor.a > 0) {
        const int kDirs = 12;
        // Each copy's alpha such that all of them together cover like one outline of the wanted alpha.
        float whole = std::min(0.999f, 1.0f - std::pow(1.0f - std::min(mOutlineColor.a, 0.999f), static_cast<float>(kDirs))) * under;
        Color o = mOutlineColor * fade;
        // Inverts the coverage of stacked copies, 1 - (1 - a)^12: a whole of 0.9 needs about 0.175
        // per copy. The 0.999 cap above keeps a full outline from making each copy opaque.
        o.a = 1.0f - std::pow(1.0f - whole, 1.0f / kDirs);
        float w = mOutlineWidth * em;
        for (int i = 0; i < kDirs; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / kDirs;
            pass({std::cos(a) * w, std::sin(a) * w}, o, o);
        }
    }
    Color top = withAlpha(mColor), bottom = withAlpha(mBottomColor);
    // Both ends share the top's alpha, so the bottom colour's own alpha has no effect.
    bottom.a = top.a;
    // The fill goes last, as triangles within a batch keep the order of the passes and it must
    // cover the shadow and outline.
    pass({0, 0}, top, bottom);

    for (Batch& b : batches)
        device.DrawGeometry(b.texture, b.verts.data(), static_cast<int>(b.verts.size()), b.idx.data(),
                            static_cast<int>(b.idx.size()), BlendMode::Alpha);
}

}  // namespace engine
