/*
 * Checks the preference store through its public calls, both in memory and after the file has been
 * closed and opened again. The fixture gives a test its own open store in a scratch directory.
 * Tests write through the setters, save and read back, while RawStore looks at the rows over a
 * second connection to see what was really written. The store is shared static state, so the one
 * test outside the fixture closes it before and after its own work.
 */
#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "RawStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

using engine::LogLevel;
using engine::PlayerPrefs;
using ovtest::RawStore;

namespace {

// Members are built before SetUp and destroyed after TearDown, so the key variable is already
// unset when the store opens, and the store is closed before its directory is removed.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(Store())); }
    void TearDown() override { PlayerPrefs::Close(); }

    std::filesystem::path Store() const { return mDir / "prefs.sqlite"; }
    // Drops the values held in memory and loads them from the file. Close writes pending changes
    // too, so tests that check Save assert its result first.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(Store()));
    }

    ovtest::ScopedEnv mKey{"ORBVORTEX_PREFS_KEY", std::nullopt};
    ovtest::TestDir mDir;
};

void SetAll() {
    PlayerPrefs::SetInt("int.min", std::numeric_limits<int>::min());
    PlayerPrefs::SetInt("int.max", std::numeric_limits<int>::max());
    PlayerPrefs::SetFloat("float", -1.5e-30f);
    PlayerPrefs::SetFloat("float.negzero", -0.0f);
    PlayerPrefs::SetFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetBool("bool.true", true);
    PlayerPrefs::SetBool("bool.false", false);
    // The literal is split because a hex escape takes in every hex digit that follows it: without
    // the break, the letter e would become part of the escape before it.
    PlayerPrefs::SetString("string", "Gr\xC3\xBC\xC3\x9F" "e \xE4\xBD\xA0\xE5\xA5\xBD");
    PlayerPrefs::SetString("string.empty", "");
    PlayerPrefs::SetString("string.nul", std::string("a\0b", 3));
    PlayerPrefs::SetString("string.long", std::string(200000, 'x'));
    PlayerPrefs::SetInt64("int64.min", std::numeric_limits<int64_t>::min());
    // This value needs 63 significant bits, more than the 53 a double holds, so passing it through
    // a double would change it.
    PlayerPrefs::SetInt64("int64.ticks", 0x48DC2A1B3C4D5E6FLL);
    PlayerPrefs::SetDouble("double", 6.02214076e23);
    PlayerPrefs::SetDouble("double.denormal", std::numeric_limits<double>::denorm_min());
    PlayerPrefs::SetInt("", 7);  // an empty name is a name like any other
}

void ExpectAll() {
    EXPECT_EQ(PlayerPrefs::GetInt("int.min", 1), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("int.max"), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetFloat("float"), -1.5e-30f);
    // Negative zero compares equal to zero, so only the sign bit shows that it survived. NaN is
    // not even equal to itself, hence isnan on the next line.
    EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("float.negzero", 1.0f)));
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("float.nan")));
    EXPECT_TRUE(PlayerPrefs::GetBool("bool.true"));
    EXPECT_FALSE(PlayerPrefs::GetBool("bool.false", true));
    EXPECT_EQ(PlayerPrefs::GetString("string"), "Gr\xC3\xBC\xC3\x9F" "e \xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_EQ(PlayerPrefs::GetString("string.empty", "default"), "");
    EXPECT_EQ(PlayerPrefs::GetString("string.nul"), std::string("a\0b", 3));
    EXPECT_EQ(PlayerPrefs::GetString("string.long"), std::string(200000, 'x'));
    EXPECT_EQ(PlayerPrefs::GetInt64("int64.min"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(PlayerPrefs::GetInt64("int64.ticks"), 0x48DC2A1B3C4D5E6FLL);
    EXPECT_EQ(PlayerPrefs::GetDouble("double"), 6.02214076e23);
    EXPECT_EQ(PlayerPrefs::GetDouble("double.denormal"), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(PlayerPrefs::GetInt(""), 7);
}

}  // namespace

TEST_F(PlayerPrefsTest, EveryTypeRoundTripsInMemoryAndThroughTheFile) {
    SetAll();
    ExpectAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    ExpectAll();
}

TEST_F(PlayerPrefsTest, AbsentKeysAndOtherTypesReadAsTheDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("none"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("none", 42), 42);
    EXPECT_EQ(PlayerPrefs::GetFloat("none", 0.5f), 0.5f);
    EXPECT_TRUE(PlayerPrefs::GetBool("none", true));
    EXPECT_EQ(PlayerPrefs::GetString("none", "dflt"), "dflt");
    EXPECT_EQ(PlayerPrefs::GetInt64("none", -3), -3);
    EXPECT_EQ(PlayerPrefs::GetDouble("none", 2.25), 2.25);
    EXPECT_FALSE(PlayerPrefs::HasKey("none"));

    PlayerPrefs::SetInt("AudioVol", 1);
    PlayerPrefs::SetFloat("f", 1.0f);
    // Types are not converted: the int 1 read as a float gives the default 0.25. The second pass
    // repeats this on values loaded from the file, so the type has to be stored along with the
    // value.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopen");
        EXPECT_TRUE(PlayerPrefs::HasKey("AudioVol"));
        EXPECT_EQ(PlayerPrefs::GetFloat("AudioVol", 0.25f), 0.25f);
        EXPECT_EQ(PlayerPrefs::GetInt64("AudioVol", 9), 9);
        EXPECT_EQ(PlayerPrefs::GetBool("AudioVol", false), false);
        EXPECT_EQ(PlayerPrefs::GetString("AudioVol", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetInt("f", 5), 5);
        EXPECT_EQ(PlayerPrefs::GetDouble("f", 5.0), 5.0);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen();
    }
    // A new type replaces the old one.
    PlayerPrefs::SetString("AudioVol", "loud");
    EXPECT_EQ(PlayerPrefs::GetInt("AudioVol", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("AudioVol"), "loud");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllReachTheFile) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::DeleteKey("never-set");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    // Keys set after DeleteAll in the same save survive it.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::SetInt("d", 4);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(PlayerPrefs::GetInt("d"), 4);
    // Counts rows in the file itself: one row means b and c were really removed, not just hidden
    // from lookups.
    EXPECT_EQ(RawStore(Store()).Rows().size(), 1u);
}

TEST_F(PlayerPrefsTest, NothingReachesTheFileBeforeSaveAndOnlyChangesAreWritten) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetString("secret", "hunter2-in-clear");
    EXPECT_TRUE(RawStore(Store()).Rows().empty());
    ASSERT_TRUE(PlayerPrefs::Save());

    auto before = RawStore(Store()).Rows();
    // Stops here if a row is missing, because operator[] on the maps would add an empty value on
    // both sides and the equality checks below would still pass.
    ASSERT_EQ(before.size(), 3u);
    PlayerPrefs::SetInt("a", 10);
    PlayerPrefs::SetInt("b", 2);  // same value: no rewrite
    ASSERT_TRUE(PlayerPrefs::Save());
    auto after = RawStore(Store()).Rows();
    EXPECT_NE(after["a"], before["a"]);
    // Sealing gives different bytes on every write, so equal bytes prove that the row was left
    // alone, not written again with the same value.
    EXPECT_EQ(after["b"], before["b"]);
    EXPECT_EQ(after["secret"], before["secret"]);

    PlayerPrefs::Close();
    EXPECT_EQ(ovtest::ReadAll(Store()).find("hunter2"), std::string::npos);
}

TEST_F(PlayerPrefsTest, SealingIsFreshForEveryWrite) {
    // Same value under two names, and one name written twice: no two sealed forms may match.
    PlayerPrefs::SetInt("x", 5);
    PlayerPrefs::SetInt("y", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    auto first = RawStore(Store()).Rows();
    EXPECT_NE(first["x"], first["y"]);
    // Saving 6 in between is needed: setting 5 again straight away would be no change, so the row
    // would keep its old bytes.
    PlayerPrefs::SetInt("x", 6);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("x", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_NE(RawStore(Store()).Rows()["x"], first["x"]);
}

TEST_F(PlayerPrefsTest, CloseSavesPendingChanges) {
    PlayerPrefs::SetInt("CurLevel", 12);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(Store()));
    EXPECT_EQ(PlayerPrefs::GetInt("CurLevel", 1), 12);
}

TEST_F(PlayerPrefsTest, OversizedKeysAndValuesAreRefused) {
    engine::LogCapture cap;
    std::string longKey(PlayerPrefs::kMaxKeyBytes + 1, 'k');
    PlayerPrefs::SetInt(longKey, 1);
    // A string of exactly kMaxValueBytes is already refused, so the longest accepted one is
    // shorter than that. Each refusal logs one error and stores nothing, and Save still succeeds.
    PlayerPrefs::SetString("big", std::string(PlayerPrefs::kMaxValueBytes, 'v'));
    EXPECT_FALSE(PlayerPrefs::HasKey(longKey));
    EXPECT_FALSE(PlayerPrefs::HasKey("big"));
    EXPECT_EQ(cap.Count(LogLevel::Error), 2);
    EXPECT_TRUE(PlayerPrefs::Save());
}

// The dot keeps the two numbers apart: (1, 12) gives t1.12 and (11, 2) gives t11.2, which would
// both be t112 without it.
static std::string ThreadKey(int thread, int i) {
    std::string key = "t";
    key.append(std::to_string(thread)).append(".").append(std::to_string(i));
    return key;
}

TEST_F(PlayerPrefsTest, ConcurrentWritersAndSavesKeepEveryValue) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                PlayerPrefs::SetInt(ThreadKey(t, i), i);
                if (i % 50 == 0) PlayerPrefs::Save();
            }
        });
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 200; ++i) ASSERT_EQ(PlayerPrefs::GetInt(ThreadKey(t, i), -1), i);
}

TEST(PlayerPrefsDefaultStore, OpensLazilyUnderTheDataDir) {
    ovtest::TestDir dir;
    ovtest::ScopedEnv key("ORBVORTEX_PREFS_KEY", std::nullopt);
    engine::DataDir::SetOverride(dir / "data");
    // Closes whatever an earlier test left open, so that SetInt, with no Open call before it,
    // opens the default store under the override.
    PlayerPrefs::Close();
    PlayerPrefs::SetInt("NotFirstLogin", 1);
    EXPECT_EQ(PlayerPrefs::StorePath(), dir / "data" / "prefs.sqlite");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.sqlite"));
    EXPECT_EQ(PlayerPrefs::GetInt("NotFirstLogin"), 1);
    // The read above opened the store again, so it is closed before the override is cleared and
    // the directory is removed.
    PlayerPrefs::Close();
    engine::DataDir::SetOverride({});
}
