/*
 * Parses small scripts and checks the resulting command list, or the error text for a bad line.
 * ScenarioScript::Parse returns something that tests false on failure and puts the reason in
 * error.
 */
#include <gtest/gtest.h>

#include "scenes/runner/ScenarioScript.h"

using Kind = ScenarioCommand::Kind;

TEST(ScenarioScriptTest, ParsesEveryCommandAndSkipsComments) {
    std::string error;
    auto script = ScenarioScript::Parse(
        "# aim up\nshoot 0 -3.5\n\n  press 1.5 2 # inline\nmove -1 2\nrelease -1 2.25\nwait 0.5\ncontinue\n"
        "tap Route_1/Level_2\ntap 320 480.5\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& c = script->commands();
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].kind, Kind::Shoot);
    EXPECT_FLOAT_EQ(c[0].y, -3.5f);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::Press);
    EXPECT_EQ(c[3].kind, Kind::Release);
    EXPECT_FLOAT_EQ(c[3].y, 2.25f);
    EXPECT_EQ(c[4].kind, Kind::Wait);
    EXPECT_FLOAT_EQ(c[4].x, 0.5f);
    EXPECT_EQ(c[5].kind, Kind::Continue);
    EXPECT_EQ(c[6].kind, Kind::TapName);
    EXPECT_EQ(c[6].name, "Route_1/Level_2");
    // tap has two forms: one word is a name, two numbers are a point.
    EXPECT_EQ(c[7].kind, Kind::TapPoint);
    EXPECT_FLOAT_EQ(c[7].y, 480.5f);
}

TEST(ScenarioScriptTest, BadLinesNameTheirLineNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Being readable as a number isn't enough: the usual float parsers accept nan, and -1 is no
    // time to wait.
    for (const Case& c : {Case{"shoot 1", "line 1:"}, Case{"wait 1\nshoot a b", "line 2:"},
                          Case{"\n\njump 1 2", "line 3: unknown command 'jump'"}, Case{"wait -1", "line 1:"},
                          Case{"continue now", "line 1:"}, Case{"shoot 1 2 3", "line 1:"}, Case{"wait nan", "line 1:"},
                          Case{"tap", "line 1:"}, Case{"tap 1 2 3", "line 1:"}, Case{"tap 1 x", "line 1:"}}) {
        std::string error;
        EXPECT_FALSE(ScenarioScript::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}
