/*
 * Lays out a string in its rect and turns the glyphs into textured quads. Setters only store a
 * field and mark the text dirty; Layout rebuilds on demand, when dirty or when the rect's size has
 * changed, and fills the mutable caches mLayoutSize and mVisibleLines, so it has to run before
 * either is read. Populate draws that layout directly, or keeps a second one built at pixel scale
 * with its own cache keys. Emit places either of them and divides by the scale to return to local
 * units. Layouts measure y downwards from the block's top, while local space has y upwards.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/RichText.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Relies on TextAnchor running in rows of three: value 5 is column 2, row 1, which is middle
// right.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

// The text with every <size=N> tag multiplied by k, for laying it out at a pixel scale.
std::string ScaleSizeTags(const std::string& text, float k) {
    std::string out;
    out.reserve(text.size() + 8);
    size_t i = 0;
    while (i < text.size()) {
        // The length check guarantees five characters after the bracket, enough to compare with
        // "size=" in either case.
        if (text[i] == '<' && i + 6 <= text.size()) {
            std::string head = text.substr(i + 1, 5);
            for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (head == "size=") {
                size_t j = i + 6;
                char quote = (j < text.size() && (text[j] == '"' || text[j] == '\'')) ? text[j] : 0;
                if (quote) ++j;
                size_t digits = j;
                while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
                size_t digitsEnd = j;
                if (quote && j < text.size() && text[j] == quote) ++j;
                // At most five digits keeps std::stoi within int. Whatever does not match falls
                // through and is copied unchanged.
                if (digitsEnd > digits && digitsEnd - digits < 6 && j < text.size() && text[j] == '>') {
                    int n = std::stoi(text.substr(digits, digitsEnd - digits));
                    out += text.substr(i, digits - i);
                    // Only the digits change, with quotes and letter case kept: at k = 1.5 a size
                    // of 20 becomes 30. The floor of 1 stops small scales from rounding a size to
                    // 0.
                    out += std::to_string(std::max(1, static_cast<int>(std::lround(n * k))));
                    out += text.substr(digitsEnd, j + 1 - digitsEnd);
                    i = j + 1;
                    continue;
                }
            }
        }
        // Copying byte by byte is fine for UTF-8, as '<' never occurs inside a multi-byte
        // character.
        out += text[i++];
    }
    return out;
}

}  // namespace

void Text::SetText(std::string t) {
    if (t == mText) return;
    mText = std::move(t);
    MarkDirty();
}

void Text::SetFontSize(int s) {
    // Clamped before the comparison, so a request beyond the limit does not force a new layout
    // when the size is already at it.
    s = std::clamp(s, RichText::kMinSize, RichText::kMaxSize);
    if (s == mFontSize) return;
    mFontSize = s;
    MarkDirty();
}

void Text::SetBold(bool b) {
    mBold = b;
    MarkDirty();
}

void Text::SetSupportRichText(bool r) {
    mRichText = r;
    MarkDirty();
}

void Text::SetHorizontalOverflow(HorizontalOverflow o) {
    mHorizontal = o;
    MarkDirty();
}

void Text::SetLineSpacing(float s) {
    mLineSpacing = std::isfinite(s) ? std::max(0.0f, s) : 1.0f;
    MarkDirty();
}

void Text::SetResizeTextForBestFit(bool b) {
    mBestFit = b;
    MarkDirty();
}

void Text::SetResizeTextRange(int minSize, int maxSize) {
    mMinSize = std::clamp(minSize, RichText::kMinSize, RichText::kMaxSize);
    // Uses the clamped minimum as lower bound, so the range is never inverted: within the limits,
    // (30, 20) becomes 30..30.
    mMaxSize = std::clamp(maxSize, mMinSize, RichText::kMaxSize);
    MarkDirty();
}

void Text::SetFont(std::shared_ptr<Font> f) {
    mFont = std::move(f);
    MarkDirty();
}

// A wrapWidth of 0 means no wrapping. Widths here are in canvas units; a caller that lays out at
// another scale must convert alignWidth itself.
TextSettings Text::Settings(int size, float wrapWidth) const {
    TextSettings s;
    s.style.size = size;
    s.style.color = Color::White();  // glyphs left white take the text's colour when drawn
    s.style.bold = mBold;
    s.richText = mRichText;
    s.wrapWidth = wrapWidth;
    RectTransform* rt = rectTransform();
    float w = rt ? rt->rect().w : 0;
    s.alignWidth = w > 0 ? w : 0;
    int col = Column(mAlignment);
    s.alignment = col == 0 ? TextAlignment::Left : col == 1 ? TextAlignment::Center : TextAlignment::Right;
    s.lineSpacing = mLineSpacing;
    s.font = mFont;
    return s;
}

const TextLayout& Text::Layout() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    Vec2 rs{r.w, r.h};
    // A resized rect does not mark the text dirty, so its size is compared here. A mere move needs
    // no rebuild, because the origin is worked out on each request.
    if (!mDirty && rs == mLayoutRectSize) return mLayout;
    float wrap = (mHorizontal == HorizontalOverflow::Wrap && r.w > 0) ? r.w : 0;
    int size = mFontSize;
    if (mBestFit && r.h > 0) {
        // The largest size whose block fits the rect.
        auto fits = [&](int s) {
            Vec2 m = TextLayout::Measure(mText, Settings(s, wrap));
            // Width is tested only without wrapping, since wrapping already limits it. The half
            // unit absorbs rounding.
            return m.y <= r.h + 0.5f && (wrap > 0 || r.w <= 0 || m.x <= r.w + 0.5f);
        };
        int lo = mMinSize, hi = mMaxSize;
        // The minimum stands if no size fits. The search assumes that a size below a fitting one
        // fits too: in 10..40 with 18 the largest fit, it tries 25, 17, 21, 19 and 18.
        size = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(mid)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    mLayout = TextLayout::Build(mText, Settings(size, wrap));
    mLayoutSize = size;
    mLayoutRectSize = rs;
    mDirty = false;
    mVisibleLines = VisibleLines(mLayout, r.h);
    return mLayout;
}

int Text::VisibleLines(const TextLayout& layout, float height) const {
    // Lines that do not fit are dropped; the first always shows, so an undersized box still shows
    // something.
    int visible = static_cast<int>(layout.lines.size());
    if (mVertical == VerticalOverflow::Truncate && height > 0)
        for (int i = 1; i < visible; ++i) {
            const TextLine& l = layout.lines[static_cast<size_t>(i)];
            // With a height of 50 and lines of 20, the third ends at 60, so 2 lines are shown.
            if (l.top + l.height > height + 0.5f) return i;
        }
    return visible;
}

int Text::EffectiveFontSize() const {
    // Called for its side effect: it brings mLayoutSize up to date.
    Layout();
    return mLayoutSize;
}

// Measured at the set font size, not the best-fit one, and computed anew on each call.
float Text::preferredWidth() const { return TextLayout::Measure(mText, Settings(mFontSize, 0)).x; }

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    float w = rt ? rt->rect().w : 0;
    float wrap = (mHorizontal == HorizontalOverflow::Wrap && w > 0) ? w : 0;
    return TextLayout::Measure(mText, Settings(mFontSize, wrap)).y;
}

Vec2 Text::LayoutOrigin() const {
    // Must come before mVisibleLines is read, as a rebuild changes it.
    const TextLayout& layout = Layout();
    RectTransform* rt = rectTransform();
    return BlockOrigin(layout, mVisibleLines, rt ? rt->rect() : Rect{});
}

Vec2 Text::BlockOrigin(const TextLayout& layout, int visible, Rect r) const {
    // Height down to the bottom of the last visible line, so that dropped lines do not shift the
    // alignment.
    float shown = 0;
    if (visible > 0 && visible <= static_cast<int>(layout.lines.size())) {
        const TextLine& last = layout.lines[static_cast<size_t>(visible - 1)];
        shown = last.top + last.height;
    }
    float y;
    // For a rect from y = -50, 100 high, with 40 shown, the block's top is at 50 for the upper
    // row, 20 for the middle and -10 for the lower.
    switch (Row(mAlignment)) {
        case 0: y = r.y + r.h; break;
        case 1: y = r.y + (r.h + shown) * 0.5f; break;
        default: y = r.y + shown; break;
    }
    float x = r.x;
    if (r.w <= 0) x -= layout.size.x * Column(mAlignment) * 0.5f;  // no width to align in: around the pivot
    return {x, y};
}

float Text::LineStartX(float lineWidth) const {
    RectTransform* rt = rectTransform();
    float w = rt ? rt->rect().w : 0;
    float alignWidth = w > 0 ? w : Layout().size.x;
    // Column 0, 1 or 2 takes none, half or all of the spare width: a line of 80 in 200 starts at
    // 0, 60 or 120.
    return (alignWidth - lineWidth) * Column(mAlignment) * 0.5f;
}

Rect Text::CaretRect(int characterIndex) const {
    const TextLayout& layout = Layout();
    Vec2 o = LayoutOrigin();
    characterIndex = std::clamp(characterIndex, 0, utf8::Count(mText));
    // The index counts characters while substr counts bytes; the conversion keeps a multi-byte
    // character whole.
    std::string prefix = mText.substr(0, utf8::Offset(mText, characterIndex));
    TextSettings s = Settings(mLayoutSize, 0);
    // Tags are measured as literal characters, to match an index that counts every character of
    // mText.
    s.richText = false;
    float prefixWidth = TextLayout::Measure(prefix, s).x;
    float lineWidth = layout.lines.empty() ? 0 : layout.lines[0].width;
    float top = layout.lines.empty() ? 0 : layout.lines[0].top;
    // Empty text still gets a caret, as tall as the font size.
    float height = layout.lines.empty() ? static_cast<float>(mLayoutSize) : layout.lines[0].height;
    float x = o.x + LineStartX(lineWidth) + prefixWidth;
    // The rect has zero width and its y is the bottom of the line, hence the subtraction of both
    // top and height.
    return {x, o.y - top - height, 0, height};
}

int Text::CharacterIndexAt(float localX) const {
    int n = utf8::Count(mText);
    int best = 0;
    float bestDist = INFINITY;
    for (int i = 0; i <= n; ++i) {
        float d = std::fabs(CaretRect(i).x - localX);
        // The strict comparison gives a tie to the earlier boundary: with carets at 0, 10 and 20,
        // x = 15 returns 1. Each step measures its prefix again, so the cost grows quickly with
        // long text.
        if (d < bestDist) best = i, bestDist = d;
    }
    return best;
}

void Text::Populate(UIMeshList& out) const {
    const TextLayout& layout = Layout();
    float k = pixelScale();
    // Near one canvas unit per pixel the layout is drawn as it is; otherwise it is laid out again at
    // the pixel size it is shown at, so that glyphs stay sharp in any window size.
    if (!(k > 0) || std::fabs(k - 1) < 0.02f || k > 8) {
        // A zero, negative or NaN scale also ends here, as does one above 8.
        Emit(layout, mVisibleLines, 1, out);
        return;
    }
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    Vec2 rs{r.w, r.h};
    // mDirty cannot serve here because Layout has just cleared it; the generation count still
    // tells whether the text changed since the last scaled build.
    if (mDrawGeneration != mGeneration || mDrawScale != k || mDrawRectSize != rs) {
        std::string text = mRichText ? ScaleSizeTags(mText, k) : mText;
        if (mRichText && RichText::Strip(text) != RichText::Strip(mText)) {
            // A size tag that shows as text would show other digits: keep the unscaled layout.
            Emit(layout, mVisibleLines, 1, out);
            return;
        }
        // Starts from the size Layout settled on, so best fit is not searched again: 14 at k = 1.5
        // gives 21.
        int size = std::clamp(static_cast<int>(std::lround(mLayoutSize * k)), RichText::kMinSize, RichText::kMaxSize);
        float wrap = (mHorizontal == HorizontalOverflow::Wrap && r.w > 0) ? r.w * k : 0;
        TextSettings settings = Settings(size, wrap);
        // Settings took this from the rect in canvas units, while the layout is now in pixels.
        settings.alignWidth *= k;
        mDrawLayout = TextLayout::Build(text, settings);
        mDrawVisible = VisibleLines(mDrawLayout, r.h * k);
        mDrawScale = k;
        mDrawGeneration = mGeneration;
        mDrawRectSize = rs;
    }
    Emit(mDrawLayout, mDrawVisible, k, out);
}

void Text::Emit(const TextLayout& layout, int visible, float k, UIMeshList& out) const {
    if (layout.glyphs.empty() || visible <= 0) return;
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // The rect is scaled to the layout's units, as BlockOrigin needs both in the same ones.
    Vec2 o = BlockOrigin(layout, visible, {r.x * k, r.y * k, r.w * k, r.h * k});
    size_t end = layout.glyphs.size();
    if (visible < static_cast<int>(layout.lines.size()))
        end = static_cast<size_t>(layout.lines[static_cast<size_t>(visible)].firstGlyph);
    Color base = color();
    float inv = 1.0f / k;
    // Only meshes added by this call are reused, one per texture; those already in the list stay
    // untouched.
    size_t first = out.size();
    for (size_t i = 0; i < end; ++i) {
        const GlyphQuad& q = layout.glyphs[i];
        if (!q.texture) continue;
        UIMesh* mesh = nullptr;
        for (size_t m = first; m < out.size(); ++m)
            if (out[m].texture == q.texture) mesh = &out[m];
        if (!mesh) mesh = &out.Add(q.texture);
        Color c = q.color == Color::White() ? base : Color{q.color.r, q.color.g, q.color.b, q.color.a * base.a};
        float tw = static_cast<float>(q.texture->width()), th = static_cast<float>(q.texture->height());
        // Flips y and returns to local units: with k = 2, an origin at 100 and a glyph at 10 that
        // is 20 high, the bottom is at 35 and the height 10.
        Rect g{(o.x + q.dst.x) * inv, (o.y - q.dst.y - q.dst.h) * inv, q.dst.w * inv, q.dst.h * inv};
        // Source rects are in texture pixels, so dividing by the texture size gives 0..1
        // coordinates: 32 of 256 is 0.125.
        mesh->AddRect(g, c, q.src.x / tw, q.src.y / th, (q.src.x + q.src.w) / tw, (q.src.y + q.src.h) / th);
    }
}

}  // namespace engine
