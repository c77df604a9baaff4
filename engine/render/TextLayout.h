#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RichText.h"
#include "engine/render/Texture.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class TextAlignment { Left, Center, Right };

struct TextSettings {
    TextStyle style;              // base size, colour and weight
    bool richText = true;         // parse <size>, <color>, <b>, <i>
    float wrapWidth = 0;          // pixels; 0 = break only at '\n'
    float alignWidth = 0;         // width lines are aligned in; 0 = the widest line (or wrapWidth)
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1.0f;     // multiple of the line height
    std::shared_ptr<Font> font;   // null = Font::Default()
};

// One glyph to draw: `src` in the texture's pixels, `dst` in layout pixels (origin top-left of the block).
struct GlyphQuad {
    std::shared_ptr<Texture> texture;
    Rect src;
    Rect dst;
    Color color;
    char32_t codepoint = 0;
};

struct TextLine {
    float top = 0;       // layout pixels
    float height = 0;
    float baseline = 0;  // from the block's top
    float width = 0;
    int firstGlyph = 0, glyphCount = 0;
};

// Text laid out into positioned glyph quads: lines broken at '\n' and, with a wrap width, at spaces
// (or anywhere within a word longer than the width, and between CJK characters).
// Used by the world TextMesh, the UI text and the diagnostics overlay.
struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    std::vector<TextLine> lines;
    Vec2 size;  // pixels: widest line × total height

    static TextLayout Build(std::string_view text, const TextSettings& settings);
    static Vec2 Measure(std::string_view text, const TextSettings& settings) { return Build(text, settings).size; }

    // Where the block's top-left corner goes relative to an anchor point, in layout pixels (y down).
    static Vec2 AnchorOffset(TextAnchor anchor, Vec2 size);
    // Draws with the block's top-left at `topLeft` (device pixels), each glyph colour multiplied by `tint`,
    // every distance multiplied by `scale`.
    void Draw(RenderDevice& device, Vec2 topLeft, Color tint = Color::White(), float scale = 1.0f) const;
};

}  // namespace engine
