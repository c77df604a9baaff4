/*
 * Checks how settings and the data directory are chosen from an override, the environment and
 * built-in defaults. Tests pin the variables they depend on with ScopedEnv, so the values of the
 * machine they run on play no part, and LogCapture counts the errors logged. The data directory
 * override is static state that outlives a test, so tests that set it clear it again at the end.
 */
#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Settings.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::DataDir;
using engine::LogLevel;
using engine::Settings;
using ovtest::ScopedEnv;
using ovtest::TestDir;

TEST(Settings, EnvironmentOverridesUnlessUnsetOrEmpty) {
    {
        ScopedEnv env("OV_TEST_SETTING", std::nullopt);
        EXPECT_EQ(Settings::Get("OV_TEST_SETTING", "built-in"), "built-in");
    }
    {
        ScopedEnv env("OV_TEST_SETTING", "");
        EXPECT_EQ(Settings::Get("OV_TEST_SETTING", "built-in"), "built-in");
        EXPECT_FALSE(Settings::IsOverridden("OV_TEST_SETTING"));
    }
    ScopedEnv env("OV_TEST_SETTING", "from env");
    EXPECT_EQ(Settings::Get("OV_TEST_SETTING", "built-in"), "from env");
    EXPECT_TRUE(Settings::IsOverridden("OV_TEST_SETTING"));
}

TEST(Settings, HexBytesFallsBackToDefaultOnBadOverride) {
    const std::string def = "00112233";
    const std::vector<uint8_t> defBytes{0x00, 0x11, 0x22, 0x33};
    struct Case {
        std::optional<std::string> env;
        std::vector<uint8_t> expected;
        int errors;
    };
    // A length of 4 bytes means exactly 8 hex digits, upper or lower case. The last case does have
    // 8 characters, so only its x makes it fail.
    const Case cases[] = {
        {std::nullopt, defBytes, 0},
        {"a0B1c2D3", {0xa0, 0xb1, 0xc2, 0xd3}, 0},
        {"a0b1c2d", defBytes, 1},    // odd length
        {"a0b1c2d3e4", defBytes, 1}, // too long
        {"a0b1c2dg", defBytes, 1},   // not a hex digit
        {"0x112233", defBytes, 1},   // prefix is not accepted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.value_or("<unset>"));
        ScopedEnv env("OV_TEST_KEY", c.env);
        engine::LogCapture cap;
        EXPECT_EQ(Settings::HexBytes("OV_TEST_KEY", def, 4), c.expected);
        EXPECT_EQ(cap.Count(LogLevel::Error), c.errors);
        // A secret must not end up in the log.
        if (c.env) {
            EXPECT_FALSE(cap.Contains(*c.env));
        }
    }
}

// With the variable unset only the default is left, and that is not valid hex, so the result is
// empty and one error is logged.
TEST(Settings, HexBytesWithBadDefaultIsEmpty) {
    ScopedEnv env("OV_TEST_KEY", std::nullopt);
    engine::LogCapture cap;
    EXPECT_TRUE(Settings::HexBytes("OV_TEST_KEY", "xyz", 4).empty());
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
}

TEST(DataDir, PrecedenceOfOverrideEnvironmentXdgAndHome) {
    // The test climbs from the lowest source, HOME, so each new one has to win over those still
    // set below it. XDG and HOME paths get an orbvortex folder added, while ORBVORTEX_DATA_DIR and
    // the override are used as given.
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv own("ORBVORTEX_DATA_DIR", std::nullopt);
    DataDir::SetOverride({});
    EXPECT_EQ(DataDir::Path(), "/home/player/.local/share/orbvortex");
    {
        ScopedEnv relative("XDG_DATA_HOME", "relative/data");  // invalid: ignored
        EXPECT_EQ(DataDir::Path(), "/home/player/.local/share/orbvortex");
    }
    ScopedEnv xdgSet("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(DataDir::Path(), "/xdg/data/orbvortex");
    ScopedEnv ownSet("ORBVORTEX_DATA_DIR", "/own/dir");
    EXPECT_EQ(DataDir::Path(), "/own/dir");
    DataDir::SetOverride("/flag/dir");
    EXPECT_EQ(DataDir::Path(), "/flag/dir");
    EXPECT_EQ(DataDir::File("prefs.sqlite"), "/flag/dir/prefs.sqlite");
    DataDir::SetOverride({});
    EXPECT_EQ(DataDir::Path(), "/own/dir");
}

TEST(DataDir, EnsureCreatesNestedDirectory) {
    TestDir dir;
    DataDir::SetOverride(dir / "a/b/c");
    auto made = DataDir::Ensure();
    ASSERT_TRUE(made);
    EXPECT_TRUE(std::filesystem::is_directory(*made));
    DataDir::SetOverride({});
}

TEST(DataDir, UnusablePathIsOneLoggedErrorPerPath) {
    TestDir dir;
    ovtest::WriteAll(dir / "file", "a regular file");
    engine::LogCapture cap;
    // One path is a regular file, the other has a regular file as its parent. Ensure fails four
    // times but logs only twice, once for each path.
    for (const char* bad : {"file", "file/sub"}) {
        DataDir::SetOverride(dir / bad);
        EXPECT_FALSE(DataDir::Ensure());
        EXPECT_FALSE(DataDir::Ensure());
    }
    EXPECT_EQ(cap.Count(LogLevel::Error), 2);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "DataDir: cannot use data directory"));
    DataDir::SetOverride({});
}
