/*
 * Checks how tagged text is split into runs of one style each, and how the tags are stripped. A
 * table pairs each input with the runs it must give; Parse walks it starting from a default style,
 * which the table expects to be white, size 14 and not bold. Malformed or unknown tags must come
 * through as plain text instead of being dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RichText.h"

using namespace engine;

namespace {

// The part of a run that is compared. Italic is not in it, so a run that differs only by italics
// shows up as a split in the text.
struct Expect {
    std::string text;
    int size;
    Color color;
    bool bold;
};

const Color W = Color::White();
const Color R{1, 0, 0, 1};
const Color G = Color::FromBytes(0x00, 0x80, 0x00);
const Color Semi = Color::FromBytes(0x11, 0x22, 0x33, 0x80);

struct Case {
    const char* name;
    const char* input;
    std::vector<Expect> runs;
};

// In the crossed case the i pair is still open when the stray b close arrives, so that close
// becomes text inside the italic run, and the first b tag, left without a partner, stays text too.
// That gives two runs, both size 14 and not bold.
const Case kCases[] = {
    {"plain", "fps: 60", {{"fps: 60", 14, W, false}}},
    {"size", "<size=20>fps: 60</size>", {{"fps: 60", 20, W, false}}},
    {"hex colour", "a<color=#ff0000>b</color>c", {{"a", 14, W, false}, {"b", 14, R, false}, {"c", 14, W, false}}},
    {"hex with alpha", "<color=#11223380>x</color>", {{"x", 14, Semi, false}}},
    {"named colour", "<color=green>ok</color>", {{"ok", 14, G, false}}},
    {"quoted value", "<color=\"red\">q</color>", {{"q", 14, R, false}}},
    {"nesting", "<size=30><color=red>A<b>B</b></color>C</size>",
     {{"A", 30, R, false}, {"B", 30, R, true}, {"C", 30, W, false}}},
    {"unknown tag kept", "<u>x</u>", {{"<u>x</u>", 14, W, false}}},
    {"unclosed tag kept", "<b>bold", {{"<b>bold", 14, W, false}}},
    {"stray close kept", "x</b>", {{"x</b>", 14, W, false}}},
    {"crossed tags: the inner pair wins", "<b><i>x</b></i>", {{"<b>", 14, W, false}, {"x</b>", 14, W, false}}},
    {"bad size kept", "<size=abc>x</size>", {{"<size=abc>x</size>", 14, W, false}}},
    {"negative size kept", "<size=-4>x</size>", {{"<size=-4>x</size>", 14, W, false}}},
    {"huge size clamped", "<size=99999999>x</size>", {{"x", RichText::kMaxSize, W, false}}},
    {"bad colour kept", "<color=#12345>x</color>", {{"<color=#12345>x</color>", 14, W, false}}},
    {"lone brackets", "a < b > c", {{"a < b > c", 14, W, false}}},
    {"bracket before tag", "1<2 <b>x</b>", {{"1<2 ", 14, W, false}, {"x", 14, W, true}}},
    {"upper-case names", "<B>x</B>", {{"x", 14, W, true}}},
    {"empty", "", {}},
};

}  // namespace

TEST(RichTextTest, Parse) {
    for (const Case& c : kCases) {
        TextStyle base;
        auto runs = RichText::Parse(c.input, base);
        // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.name;
            EXPECT_EQ(runs[i].style.size, c.runs[i].size) << c.name;
            EXPECT_EQ(runs[i].style.bold, c.runs[i].bold) << c.name;
            // Colours come from bytes, one step being about 0.004, so a tolerance of 0.001 still
            // tells neighbouring values apart.
            EXPECT_NEAR(runs[i].style.color.r, c.runs[i].color.r, 1e-3f) << c.name;
            EXPECT_NEAR(runs[i].style.color.g, c.runs[i].color.g, 1e-3f) << c.name;
            EXPECT_NEAR(runs[i].style.color.b, c.runs[i].color.b, 1e-3f) << c.name;
            EXPECT_NEAR(runs[i].style.color.a, c.runs[i].color.a, 1e-3f) << c.name;
        }
    }
}

TEST(RichTextTest, StripRemovesOnlyValidTags) {
    EXPECT_EQ(RichText::Strip("<size=20>fps: <color=red>60</color></size> <x>"), "fps: 60 <x>");
}

// 20000 open tags would exhaust the stack of a parser that recursed deeply for each one. The tags
// add no text, so a single bold run must remain.
TEST(RichTextTest, DeepNestingDoesNotOverflow) {
    std::string s;
    for (int i = 0; i < 20000; ++i) s += "<b>";
    s += "x";
    for (int i = 0; i < 20000; ++i) s += "</b>";
    auto runs = RichText::Parse(s, {});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "x");
    EXPECT_TRUE(runs[0].style.bold);
}
