/*
 * Checks how the table key and IV are read from hex text and how environment variables take
 * precedence over the built-in pair. The environment belongs to the whole process, so the tests
 * that call Resolve hold an EnvGuard first.
 */
#include "engine/core/Log.h"
#include "game/data/TableKeySettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using StaticData::TableKeySettings;

// Clears both variables on entry and again on exit, also when an assertion leaves the test early.
// Values set before the test are dropped, not put back.
class EnvGuard {
public:
    EnvGuard() {
        unsetenv(TableKeySettings::kKeyVariable);
        unsetenv(TableKeySettings::kIvVariable);
    }
    ~EnvGuard() {
        unsetenv(TableKeySettings::kKeyVariable);
        unsetenv(TableKeySettings::kIvVariable);
    }
};

TEST(TableKeySettings, ParseHexTakesExactlySixteenDigits) {
    auto block = TableKeySettings::ParseHex("0123456789abcDEF");
    ASSERT_TRUE(block);
    EXPECT_EQ(*block, (engine::DesCbc::Block{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}));
    // Among these are 15 digits, 17 digits, a letter beyond f, and a leading space that still
    // makes 16 characters, so checking the length alone is not enough.
    for (const char* bad : {"", "0123456789abcde", "0123456789abcdef0", "0123456789abcdeg", " 123456789abcdef"})
        EXPECT_FALSE(TableKeySettings::ParseHex(bad)) << bad;
}

TEST(TableKeySettings, EnvironmentOverridesTheBuiltInValues) {
    EnvGuard guard;
    const auto defaults = TableKeySettings::Defaults();
    EXPECT_EQ(TableKeySettings::Resolve().key, defaults.key);

    setenv(TableKeySettings::kKeyVariable, "1122334455667788", 1);
    // The IV is the key's digits backwards, so mixing up the two variables would fail the checks.
    setenv(TableKeySettings::kIvVariable, "8877665544332211", 1);
    auto keys = TableKeySettings::Resolve();
    EXPECT_EQ(keys.key, (engine::DesCbc::Block{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}));
    EXPECT_EQ(keys.iv, (engine::DesCbc::Block{0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}));
}

TEST(TableKeySettings, MalformedVariableIsLoggedAndIgnored) {
    EnvGuard guard;
    setenv(TableKeySettings::kKeyVariable, "not-hex", 1);
    setenv(TableKeySettings::kIvVariable, "8877665544332211", 1);
    engine::LogCapture cap;
    auto keys = TableKeySettings::Resolve();
    EXPECT_EQ(keys.key, TableKeySettings::Defaults().key);
    // Each variable is judged by itself: the bad key falls back while the good IV still applies.
    EXPECT_NE(keys.iv, TableKeySettings::Defaults().iv);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "ORBVORTEX_TABLE_KEY: expected 16 hex digits"));
}

}  // namespace
