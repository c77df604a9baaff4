/*
 * Lays text out as glyph quads and draws them. Build decodes the styled runs into one list of
 * items, cuts that list into line ranges, places the lines from the top down and shifts them for
 * alignment once the widest is known. Quads stay relative to the layout's top-left corner with y
 * growing downward, so Draw can apply any position, scale and tint without a new layout.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/Font.h"

namespace engine {
namespace {

// Decodes UTF-8; a malformed sequence becomes U+FFFD and decoding goes on after its first byte.
void DecodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int len;
        // The lead byte gives the length and the top bits; each later byte adds six. 0xC3 0xA9
        // starts as 3 and becomes 0xE9.
        if (b < 0x80) cp = b, len = 1;
        else if ((b & 0xE0) == 0xC0) cp = b & 0x1F, len = 2;
        else if ((b & 0xF0) == 0xE0) cp = b & 0x0F, len = 3;
        else if ((b & 0xF8) == 0xF0) cp = b & 0x07, len = 4;
        else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Checked before the loop below so that a sequence cut short never reads past the end.
        if (i + static_cast<size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Smallest code point allowed for each length, to reject overlong forms: 0xC0 0x80 decodes
        // to 0, below 0x80, and ends up as two U+FFFD.
        static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
}

// Scripts written without spaces may break between any two characters.
bool BreaksFreely(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// U+3000 is also within the BreaksFreely ranges, so Build tests for spaces first and can drop it
// at a break.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

struct Item {
    char32_t cp;
    TextStyle style;
    Font::Glyph glyph;
    float advance;
};

}  // namespace

TextLayout TextLayout::Build(std::string_view text, const TextSettings& settings) {
    TextLayout out;
    std::shared_ptr<Font> font = settings.font ? settings.font : Font::Default();
    if (!font || !font->valid()) return out;

    TextStyle base = settings.style;
    base.size = std::clamp(base.size, RichText::kMinSize, RichText::kMaxSize);
    std::vector<TextRun> runs;
    if (settings.richText)
        runs = RichText::Parse(text, base);
    else
        runs.push_back({std::string(text), base});

    std::vector<Item> items;
    std::vector<char32_t> cps;
    for (const TextRun& run : runs) {
        cps.clear();
        DecodeUtf8(run.text, cps);
        for (char32_t cp : cps) {
            // Dropped so that a CR LF pair ends just one line.
            if (cp == '\r') continue;
            Item it{cp, run.style, {}, 0};
            if (cp != '\n') {
                bool tab = cp == '\t';
                it.glyph = font->GetGlyph(tab ? U' ' : cp, run.style.size, run.style.bold);
                it.advance = it.glyph.advance * (tab ? 4.0f : 1.0f);
            }
            items.push_back(std::move(it));
        }
    }

    // Break into lines: [begin, end) ranges of items.
    struct Range {
        size_t begin, end;
    };
    std::vector<Range> ranges;
    const float wrap = settings.wrapWidth;
    size_t lineStart = 0;
    float x = 0;
    size_t breakAt = SIZE_MAX;  // item index the line may end before
    bool breakSkips = false;    // the item at breakAt is a space that disappears at the break
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.cp == '\n') {
            // The line feed itself is left out of the range; two in a row give an empty range, and
            // so a blank line.
            ranges.push_back({lineStart, i});
            lineStart = i + 1;
            x = 0;
            breakAt = SIZE_MAX;
            continue;
        }
        if (IsSpace(it.cp)) {
            // A later space replaces an earlier one, so a full line breaks as far right as it can.
            breakAt = i, breakSkips = true;
        } else if (i > lineStart && (BreaksFreely(it.cp) || BreaksFreely(items[i - 1].cp)) &&
                   !IsSpace(items[i - 1].cp)) {
            breakAt = i, breakSkips = false;
        }
        // Requiring i > lineStart leaves at least one item on a line, even one wider than the wrap
        // width.
        if (wrap > 0 && x + it.advance > wrap && i > lineStart) {
            // Without a break point the word is split before item i. With advances of 10 and wrap
            // 45, "ab cde" overflows at d: the line ends before the space, and the next starts at
            // c.
            size_t end = (breakAt != SIZE_MAX && breakAt > lineStart) ? breakAt : i;
            bool skip = end == breakAt && breakSkips;
            ranges.push_back({lineStart, end});
            lineStart = skip ? end + 1 : end;
            breakAt = SIZE_MAX;
            x = 0;
            // Items moved down to the new line were measured on the old one, so their widths are
            // added up again; in that example x restarts at 10 for c.
            for (size_t k = lineStart; k < i; ++k) x += items[k].advance;
            if (lineStart > i) continue;  // the space that overflowed was dropped
        }
        x += it.advance;
    }
    // Runs even when nothing is left, so empty text still has one line and a final line feed adds
    // a blank one.
    ranges.push_back({lineStart, items.size()});

    // Place the lines.
    const Font::Metrics baseMetrics = font->GetMetrics(base.size, base.bold);
    float top = 0, widest = 0;
    for (const Range& r : ranges) {
        TextLine line;
        line.top = top;
        float ascent = 0, height = 0, width = 0;
        for (size_t k = r.begin; k < r.end; ++k) {
            Font::Metrics m = font->GetMetrics(items[k].style.size, items[k].style.bold);
            ascent = std::max(ascent, m.ascent);
            height = std::max(height, m.lineHeight);
            width += items[k].advance;
        }
        // A blank line has no items to measure and takes its height from the base style.
        if (r.begin == r.end) ascent = baseMetrics.ascent, height = baseMetrics.lineHeight;
        line.height = height * std::max(0.0f, settings.lineSpacing);
        // The largest ascent sets one baseline for all sizes on the line.
        line.baseline = top + ascent;
        line.width = width;
        line.firstGlyph = static_cast<int>(out.glyphs.size());
        float pen = 0;
        for (size_t k = r.begin; k < r.end; ++k) {
            const Item& it = items[k];
            // Glyphs without a page make no quad but still move the pen.
            if (it.glyph.page) {
                Font::Metrics m = font->GetMetrics(it.style.size, it.style.bold);
                GlyphQuad q;
                q.texture = it.glyph.page;
                q.src = it.glyph.src;
                // Glyph tops count from their own style's ascent line: baseline 20, ascent 10 and
                // top 2 give y 12.
                q.dst = {pen, line.baseline - m.ascent + it.glyph.top, it.glyph.src.w, it.glyph.src.h};
                q.color = it.style.color;
                q.codepoint = it.cp;
                out.glyphs.push_back(std::move(q));
            }
            pen += it.advance;
        }
        line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
        widest = std::max(widest, width);
        top += line.height;
        out.lines.push_back(line);
    }

    // Without a set width, lines align within the widest one: a line of 60 beside one of 100
    // shifts by 20 when centred.
    float alignWidth = settings.alignWidth > 0 ? settings.alignWidth : widest;
    float factor = settings.alignment == TextAlignment::Center ? 0.5f
                   : settings.alignment == TextAlignment::Right ? 1.0f
                                                                 : 0.0f;
    if (factor > 0)
        for (const TextLine& line : out.lines) {
            float shift = (alignWidth - line.width) * factor;
            for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g)
                out.glyphs[static_cast<size_t>(g)].dst.x += shift;
        }
    out.size = {widest, top};
    return out;
}

Vec2 TextLayout::AnchorOffset(TextAnchor anchor, Vec2 size) {
    // Relies on the anchors being numbered row by row, three to a row: value 5 is column 2, row 1,
    // giving -size.x and half of -size.y.
    int i = static_cast<int>(anchor);
    float fx = (i % 3) * 0.5f, fy = (i / 3) * 0.5f;
    return {-size.x * fx, -size.y * fy};
}

void TextLayout::Draw(RenderDevice& device, Vec2 topLeft, Color tint, float scale) const {
    if (glyphs.empty() || !device.drawsPixels()) return;
    struct Batch {
        const Texture* texture;
        std::vector<Vertex> verts;
        std::vector<int> idx;
    };
    // One batch per texture keeps draw calls few, but glyphs are then drawn texture by texture
    // rather than in text order.
    std::vector<Batch> batches;
    for (const GlyphQuad& q : glyphs) {
        Batch* b = nullptr;
        for (Batch& c : batches)
            if (c.texture == q.texture.get()) b = &c;
        // Adding a batch may move the others in memory, so b is looked up anew for each glyph.
        if (!b) b = &batches.emplace_back(Batch{q.texture.get(), {}, {}});
        float tw = static_cast<float>(q.texture->width()), th = static_cast<float>(q.texture->height());
        float x0 = topLeft.x + q.dst.x * scale, y0 = topLeft.y + q.dst.y * scale;
        float x1 = x0 + q.dst.w * scale, y1 = y0 + q.dst.h * scale;
        float u0 = q.src.x / tw, v0 = q.src.y / th, u1 = (q.src.x + q.src.w) / tw, v1 = (q.src.y + q.src.h) / th;
        Color32 c = Color32::From(q.color * tint);
        int base = static_cast<int>(b->verts.size());
        b->verts.push_back({{x0, y0}, c, {u0, v0}});
        b->verts.push_back({{x1, y0}, c, {u1, v0}});
        b->verts.push_back({{x1, y1}, c, {u1, v1}});
        b->verts.push_back({{x0, y1}, c, {u0, v1}});
        for (int k : {0, 1, 2, 0, 2, 3}) b->idx.push_back(base + k);
    }
    for (Batch& b : batches)
        device.DrawGeometry(b.texture, b.verts.data(), static_cast<int>(b.verts.size()), b.idx.data(),
                            static_cast<int>(b.idx.size()), BlendMode::Alpha);
}

}  // namespace engine
