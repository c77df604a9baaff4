/*
 * Checks how text is measured, split into lines, aligned and coloured. A layout comes from
 * TextLayout::Build or Measure with settings from Size, and the tests then read its glyphs, lines
 * and total size. Where a result depends on the font's own metrics the bounds are loose; where
 * arithmetic fixes it, as with the anchors, they are exact.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

using namespace engine;

namespace {

// The other settings keep their defaults, and the tests rely on rich text being on among them.
TextSettings Size(int px) {
    TextSettings s;
    s.style.size = px;
    return s;
}

}  // namespace

TEST(TextLayoutTest, DefaultFontHasLatinAndCjk) {
    auto font = Font::Default();
    ASSERT_TRUE(font->valid());
    EXPECT_TRUE(font->HasGlyph(U'A'));
    EXPECT_TRUE(font->HasGlyph(U'中'));  // from the fallback face
}

TEST(TextLayoutTest, MeasureLatinAndCjk) {
    Vec2 latin = TextLayout::Measure("Level 12", Size(20));
    EXPECT_GT(latin.x, 40);
    EXPECT_LT(latin.x, 160);
    EXPECT_GT(latin.y, 18);
    EXPECT_LT(latin.y, 40);

    TextLayout cjk = TextLayout::Build("关卡十二", Size(20));
    ASSERT_EQ(cjk.glyphs.size(), 4u);
    for (const GlyphQuad& g : cjk.glyphs) {
        EXPECT_GT(g.dst.w, 5) << "glyph " << static_cast<uint32_t>(g.codepoint);
        EXPECT_TRUE(g.texture);
    }
    // Ideographs are about one em wide each.
    EXPECT_GT(cjk.size.x, 4 * 15);
    EXPECT_LT(cjk.size.x, 4 * 25);
    // Mixed text lines up on one baseline.
    TextLayout mixed = TextLayout::Build("Go 开始", Size(20));
    ASSERT_EQ(mixed.lines.size(), 1u);
    EXPECT_GT(mixed.size.x, latin.x * 0.3f);
}

TEST(TextLayoutTest, BiggerSizeMeasuresBigger) {
    Vec2 small = TextLayout::Measure("fps: 60", Size(12));
    Vec2 big = TextLayout::Measure("<size=36>fps: 60</size>", Size(12));
    EXPECT_NEAR(big.x / small.x, 3.0f, 0.4f);
    EXPECT_GT(big.y, small.y * 2.5f);
}

TEST(TextLayoutTest, NewLinesAndWrapping) {
    TextLayout two = TextLayout::Build("one\ntwo", Size(16));
    EXPECT_EQ(two.lines.size(), 2u);
    TextLayout blank = TextLayout::Build("a\n\nb", Size(16));
    EXPECT_EQ(blank.lines.size(), 3u);
    // An empty line still has a height, or the text below it would move up.
    EXPECT_GT(blank.lines[1].height, 0);

    TextSettings wrap = Size(16);
    wrap.wrapWidth = 80;
    TextLayout w = TextLayout::Build("the quick brown fox jumps over the lazy dog", wrap);
    EXPECT_GT(w.lines.size(), 3u);
    for (const TextLine& l : w.lines) EXPECT_LE(l.width, 80.5f);
    EXPECT_LE(w.size.x, 80.5f);

    // A word longer than the width is cut; CJK breaks between characters.
    TextLayout longWord = TextLayout::Build("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", wrap);
    EXPECT_GT(longWord.lines.size(), 1u);
    TextLayout cjk = TextLayout::Build("这是一个很长的中文句子需要换行", wrap);
    // 15 characters of about 16 px make 240 px, and 80 px holds five of them, so there are at
    // least three lines.
    EXPECT_GT(cjk.lines.size(), 2u);
    for (const TextLine& l : cjk.lines) EXPECT_LE(l.width, 80.5f);
}

TEST(TextLayoutTest, AlignmentShiftsShortLines) {
    TextSettings s = Size(16);
    s.alignment = TextAlignment::Right;
    TextLayout l = TextLayout::Build("wide line here\nx", s);
    ASSERT_EQ(l.lines.size(), 2u);
    const GlyphQuad& x = l.glyphs.back();
    // The glyph's left edge plus its line's width must land on the right edge, which the longer
    // first line sets.
    EXPECT_NEAR(x.dst.x + l.lines[1].width, l.size.x, 2.0f);
    s.alignment = TextAlignment::Center;
    s.alignWidth = 200;
    TextLayout c = TextLayout::Build("x", s);
    EXPECT_NEAR(c.glyphs[0].dst.x, (200 - c.lines[0].width) / 2, 0.01f);
}

TEST(TextLayoutTest, ColoursComeFromTags) {
    TextLayout l = TextLayout::Build("a<color=#00ff00>b</color>", Size(16));
    ASSERT_EQ(l.glyphs.size(), 2u);
    EXPECT_EQ(l.glyphs[0].color, Color::White());
    EXPECT_EQ(l.glyphs[1].color, Color(0, 1, 0, 1));
    TextSettings plain = Size(16);
    plain.richText = false;
    // With rich text off the tags are plain text: 3 + 1 + 4 = 8 glyphs.
    EXPECT_EQ(TextLayout::Build("<b>x</b>", plain).glyphs.size(), 8u);
}

TEST(TextLayoutTest, BrokenUtf8IsReplacedNotFatal) {
    // 0xff can't start a sequence, 0xc3 lacks its second byte and 0xe2 0x82 lacks its third. The
    // three whole characters o, k and ( must survive.
    TextLayout l = TextLayout::Build(std::string("ok\xff\xc3(\xe2\x82", 7), Size(16));
    EXPECT_GE(l.glyphs.size(), 3u);
}

TEST(TextLayoutTest, AnchorOffsets) {
    Vec2 size{100, 40};
    EXPECT_EQ(TextLayout::AnchorOffset(TextAnchor::UpperLeft, size), (Vec2{0, 0}));
    EXPECT_EQ(TextLayout::AnchorOffset(TextAnchor::MiddleCenter, size), (Vec2{-50, -20}));
    EXPECT_EQ(TextLayout::AnchorOffset(TextAnchor::LowerRight, size), (Vec2{-100, -40}));
}
