/*
 * Declares four kinds of option on a CommandLine, feeds it argument lists and checks the values
 * stored or the exact error text. Parse binds the options to the fields of a Parsed, whose
 * defaults show whether an option was left untouched.
 */
#include "engine/platform/CommandLine.h"

#include <gtest/gtest.h>

using engine::CommandLine;

namespace {

struct Parsed {
    bool quiet = false;
    std::string out;
    int level = 0;
    int width = 640, height = 960;
    bool sized = false;
};

bool Parse(const std::vector<std::string>& args, Parsed& p, std::string& error) {
    CommandLine line;
    // The size limits are the shortest side, the longest side and the largest area: 3840 * 2160 =
    // 8294400, so 4096x4096 = 16777216 is refused though each side is within range.
    line.Flag("--quiet", p.quiet)
        .Text("--out", p.out)
        .Number("--level", p.level, 1, 99, "a level 1..99")
        .Size("--size", p.width, p.height, {64, 4096, 3840 * 2160}, "WxH", &p.sized);
    return line.Parse(args, error);
}

}  // namespace

TEST(CommandLine, TakesEachKindOfOptionInAnyOrder) {
    Parsed p;
    std::string error;
    // The path with a space arrives as one argument and has to stay whole.
    ASSERT_TRUE(Parse({"--size", "800x600", "--out", "a b.png", "--quiet", "--level", "99"}, p, error)) << error;
    EXPECT_TRUE(p.quiet);
    EXPECT_EQ(p.out, "a b.png");
    EXPECT_EQ(p.level, 99);
    EXPECT_EQ(p.width, 800);
    EXPECT_EQ(p.height, 600);
    EXPECT_TRUE(p.sized);

    Parsed none;
    // No option is required: an empty list succeeds and leaves the defaults.
    ASSERT_TRUE(Parse({}, none, error));
    EXPECT_FALSE(none.sized);
    EXPECT_EQ(none.width, 640);
}

TEST(CommandLine, RefusesWhatItCannotTakeWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--loud"}, "unknown argument '--loud'"},
        {{"--quiet", "extra"}, "unknown argument 'extra'"},
        {{"--out"}, "--out needs a value"},
        {{"--out", ""}, "--out needs a value"},
        {{"--level", "0"}, "--level needs a level 1..99, got '0'"},
        {{"--level", "100"}, "--level needs a level 1..99, got '100'"},
        {{"--level", "7x"}, "--level needs a level 1..99, got '7x'"},
        {{"--level", "-1"}, "--level needs a level 1..99, got '-1'"},
        {{"--level", "99999999999999999999"}, "--level needs a level 1..99, got '99999999999999999999'"},
        {{"--size", "800"}, "--size needs WxH, got '800'"},
        {{"--size", "800x600x2"}, "--size needs WxH, got '800x600x2'"},
        {{"--size", "x600"}, "--size needs WxH, got 'x600'"},
        {{"--size", "63x600"}, "--size needs WxH, got '63x600'"},
        {{"--size", "4097x600"}, "--size needs WxH, got '4097x600'"},
        {{"--size", "4096x4096"}, "--size needs WxH, got '4096x4096'"},
    };
    for (const Case& c : cases) {
        // Fresh defaults for each case, so that the checks below see only what this parse stored.
        Parsed p;
        std::string error;
        EXPECT_FALSE(Parse(c.args, p, error)) << c.error;
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(p.sized) << c.error;
        EXPECT_EQ(p.level, 0) << "a refused value is not kept: " << c.error;
    }
}
