/*
 * Exercises text layout and glyph output without starting a renderer. The fixture builds a canvas
 * holding one empty 200×60 text at font size 20; the tests change its settings and read back
 * lines, font size, vertices or caret positions. Those box numbers return as limits in the checks,
 * so resizing the box means revisiting them.
 */
#include "UIFixture.h"

using namespace engine;

namespace {

class TextTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = UI::CreateCanvas("Canvas");
        text = UI::CreateText("Text", canvas->transform(), "", 20);
        text->rectTransform()->SetSizeDelta({200, 60});
    }
    // Counts glyph quads as vertices divided by four, summed over the meshes, so lines dropped by
    // truncation lower the result.
    int VisibleGlyphs() const {
        UIMeshList meshes;
        text->Populate(meshes);
        size_t quads = 0;
        for (auto& m : meshes) quads += m.vertices.size() / 4;
        return static_cast<int>(quads);
    }
    Canvas* canvas = nullptr;
    Text* text = nullptr;
};

}  // namespace

TEST_F(TextTest, WrapsInsideTheRectAndDropsLinesThatDoNotFit) {
    text->SetText("one two three four five six seven eight nine ten eleven twelve");
    const TextLayout& wrapped = text->Layout();
    ASSERT_GT(wrapped.lines.size(), 2u);
    for (const TextLine& l : wrapped.lines) EXPECT_LE(l.width, 200.5f);
    // Taken under the overflow mode the text starts with, so it counts just the lines that fit;
    // the later count includes those below the box.
    int truncated = VisibleGlyphs();
    text->SetVerticalOverflow(Text::VerticalOverflow::Overflow);
    int all = VisibleGlyphs();
    EXPECT_LT(truncated, all);
    EXPECT_GT(truncated, 0);
    // An undersized box still shows its first line.
    text->SetVerticalOverflow(Text::VerticalOverflow::Truncate);
    text->rectTransform()->SetSizeDelta({200, 4});
    EXPECT_GT(VisibleGlyphs(), 0);
    text->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    EXPECT_EQ(text->Layout().lines.size(), 1u);
    EXPECT_GT(text->preferredWidth(), 200);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRect) {
    text->SetText("Hi");
    Rect r = text->rectTransform()->rect();
    struct Case {
        TextAnchor anchor;
        float fx, fy;  // where the block sits: 0 left/bottom, 0.5 centre, 1 right/top
    };
    for (Case c : {Case{TextAnchor::UpperLeft, 0, 1}, Case{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                   Case{TextAnchor::LowerRight, 1, 0}}) {
        text->SetAlignment(c.anchor);
        UIMeshList meshes;
        text->Populate(meshes);
        ASSERT_FALSE(meshes.empty());
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (auto& m : meshes)
            for (auto& v : m.vertices) {
                x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
                y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
            }
        float lineH = text->Layout().lines[0].height;
        // The expected corner is the free space times the fraction: at fx = 1, r.x + 200 minus the
        // ink width; at fy = 1, r.y + 60 minus the line height. Glyphs need not fill their line,
        // so y is checked as containment.
        float bx = r.x + (r.w - (x1 - x0)) * c.fx, by = r.y + (r.h - lineH) * c.fy;
        EXPECT_NEAR(x0, bx, 3) << static_cast<int>(c.anchor);
        EXPECT_GE(y0, by - 1) << static_cast<int>(c.anchor);
        EXPECT_LE(y1, by + lineH + 1) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextTest, BestFitShrinksToTheRect) {
    text->SetResizeTextRange(8, 40);
    text->SetResizeTextForBestFit(true);
    text->SetText("Hi");
    int shortSize = text->EffectiveFontSize();
    text->SetText("A much longer sentence that needs several lines to fit in the box");
    int longSize = text->EffectiveFontSize();
    EXPECT_GT(shortSize, longSize);
    // The box is 60 high; the extra half unit absorbs rounding.
    EXPECT_LE(text->Layout().size.y, 60.5f);
    EXPECT_GE(longSize, 8);
}

TEST_F(TextTest, RichTextColoursKeepTheirColourAndTakeTheAlpha) {
    text->SetText("a<color=#FF0000>b</color>");
    text->SetColor({0, 0, 1, 0.5f});
    UIMeshList meshes;
    text->Populate(meshes);
    std::vector<Color> seen;
    // Takes one colour per quad, from its first vertex. The tags yield no glyphs, so two entries
    // remain.
    for (auto& m : meshes)
        for (size_t i = 0; i < m.vertices.size(); i += 4) seen.push_back(m.vertices[i].color);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(seen[1], (Color{1, 0, 0, 0.5f}));
}

TEST_F(TextTest, CaretPositionsRunAlongTheLine) {
    text->SetSupportRichText(false);
    text->SetText("ab关c");
    float last = -1e9f;
    // Four characters give five caret slots, 0 to 4. 关 takes three bytes in UTF-8, so byte
    // indexing would run to 6.
    for (int i = 0; i <= 4; ++i) {
        float x = text->CaretRect(i).x;
        EXPECT_GT(x, last) << i;
        last = x;
    }
    EXPECT_EQ(text->CharacterIndexAt(text->CaretRect(3).x + 1), 3);
    EXPECT_EQ(text->CharacterIndexAt(-1000), 0);
    EXPECT_EQ(text->CharacterIndexAt(1000), 4);
}
