/*
 * Damages the preferences store in many ways and checks what the next Open makes of it. The common
 * pattern is to write known values and close, alter the file through RawStore or as plain bytes,
 * then reopen under a LogCapture and compare values, status and errors. The tests separate three
 * levels: a bad row reads as absent, a file that SQLite cannot use is moved aside and rebuilt or
 * replaced, and a place that cannot be written leaves the values in memory. PlayerPrefs is
 * process-wide, so it has to be closed before the file is touched and before the next test.
 */
#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "RawStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using engine::LogLevel;
using engine::PlayerPrefs;
using ovtest::RawStore;

namespace {

// 64 hex digits, so it is accepted as a key, unlike the malformed setting tried later.
const std::string kOtherKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// TearDown also runs after a failed assertion, and before the members are destroyed, so the store
// is closed while its directory still exists.
class PlayerPrefsDamage : public ::testing::Test {
protected:
    void TearDown() override { PlayerPrefs::Close(); }

    std::filesystem::path Store() const { return mDir / "prefs.sqlite"; }

    // a, b, c and s, saved and closed.
    void WriteSample() {
        // A failed ASSERT in this helper leaves the helper, not the test that called it.
        ASSERT_TRUE(PlayerPrefs::Open(Store()));
        PlayerPrefs::SetInt("a", 1);
        PlayerPrefs::SetInt("b", 2);
        PlayerPrefs::SetInt("c", 3);
        PlayerPrefs::SetString("s", "text");
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
    }

    ovtest::ScopedEnv mKey{"ORBVORTEX_PREFS_KEY", std::nullopt};
    ovtest::TestDir mDir;
};

// Changes one bit, so the result differs from the input for any byte value. A negative position
// counts from the end, -1 being the last byte; an empty vector comes back as it is. Other
// positions must lie inside the data.
std::vector<uint8_t> Flip(std::vector<uint8_t> v, long at) {
    if (v.empty()) return v;
    size_t i = at >= 0 ? static_cast<size_t>(at) : v.size() - static_cast<size_t>(-at);
    v[i] ^= 0x20;
    return v;
}

}  // namespace

TEST_F(PlayerPrefsDamage, AlteredValuesReadAsAbsentWithOneErrorPerOpen) {
    struct Case {
        const char* name;
        std::function<void(RawStore&)> damage;
    };
    // Each case spoils the row of "b" and leaves the others alone. In the copied case the bytes
    // are a valid value of "a", so a value must be tied to the key it was stored under.
    const Case cases[] = {
        {"version byte", [](RawStore& db) { db.SetBlob("b", Flip(db.Rows()["b"], 0)); }},
        {"nonce byte", [](RawStore& db) { db.SetBlob("b", Flip(db.Rows()["b"], 5)); }},
        {"ciphertext byte", [](RawStore& db) { db.SetBlob("b", Flip(db.Rows()["b"], 13)); }},
        {"tag byte", [](RawStore& db) { db.SetBlob("b", Flip(db.Rows()["b"], -1)); }},
        {"truncated",
         [](RawStore& db) {
             auto blob = db.Rows()["b"];
             blob.resize(10);
             db.SetBlob("b", blob);
         }},
        {"empty", [](RawStore& db) { db.Exec("UPDATE prefs SET value = x'' WHERE key = 'b'"); }},
        {"text instead of blob", [](RawStore& db) { db.Exec("UPDATE prefs SET value = 'two' WHERE key = 'b'"); }},
        {"integer instead of blob", [](RawStore& db) { db.Exec("UPDATE prefs SET value = 2 WHERE key = 'b'"); }},
        {"copied from another key", [](RawStore& db) { db.SetBlob("b", db.Rows()["a"]); }},
        {"huge", [](RawStore& db) { db.Exec("UPDATE prefs SET value = zeroblob(3000000) WHERE key = 'b'"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Store());
        WriteSample();
        {
            // The scope closes this second connection before PlayerPrefs opens the file.
            RawStore db(Store());
            c.damage(db);
        }
        engine::LogCapture cap;
        // One bad row does not make Open fail; the other values still load.
        ASSERT_TRUE(PlayerPrefs::Open(Store()));
        EXPECT_FALSE(PlayerPrefs::HasKey("b"));
        EXPECT_EQ(PlayerPrefs::GetInt("b", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
        EXPECT_EQ(PlayerPrefs::GetString("s"), "text");
        // One error for the whole open, although "b" has been asked for twice by now.
        EXPECT_EQ(cap.Count(LogLevel::Error), 1);
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "read as absent"));
        // The damaged file is still ours: writing the key again repairs it.
        PlayerPrefs::SetInt("b", 20);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
        // From here on the count covers only the reopened store, which should have nothing left to
        // report.
        cap.Clear();
        ASSERT_TRUE(PlayerPrefs::Open(Store()));
        EXPECT_EQ(PlayerPrefs::GetInt("b"), 20);
        EXPECT_EQ(cap.Count(LogLevel::Error), 0);
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsDamage, AStoreOpenedWithAnotherKeyIsReadOnlyForThatRun) {
    WriteSample();
    {
        // Set before Open and dropped after Close, so the store sees the other key for exactly one
        // run.
        ovtest::ScopedEnv other("ORBVORTEX_PREFS_KEY", kOtherKey);
        engine::LogCapture cap;
        ASSERT_TRUE(PlayerPrefs::Open(Store()));
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_TRUE(PlayerPrefs::GetStatus().readOnly);
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "sealed under another key"));
        // The game goes on in memory, and writes its defaults and new values nowhere.
        EXPECT_EQ(PlayerPrefs::GetInt("a", 0), 0);
        PlayerPrefs::SetInt("a", 0);
        PlayerPrefs::SetInt("x", 9);
        EXPECT_EQ(PlayerPrefs::GetInt("x"), 9);
        // Refusing the save is what protects the values under the first key: the defaults set
        // above would otherwise replace them.
        EXPECT_FALSE(PlayerPrefs::Save());
        PlayerPrefs::Close();
    }
    engine::LogCapture cap;
    ASSERT_TRUE(PlayerPrefs::Open(Store()));
    // Still 1, not the 0 set during the run with the other key.
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    EXPECT_FALSE(PlayerPrefs::GetStatus().readOnly);
    PlayerPrefs::Close();

    // A malformed key setting is reported and the built-in key stays in use.
    ovtest::ScopedEnv bad("ORBVORTEX_PREFS_KEY", "not-hex");
    cap.Clear();
    ASSERT_TRUE(PlayerPrefs::Open(Store()));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "ORBVORTEX_PREFS_KEY"));
}

TEST_F(PlayerPrefsDamage, FlippedFileBytesNeverYieldWrongValues) {
    ASSERT_TRUE(PlayerPrefs::Open(Store()));
    constexpr int kKeys = 60;
    // Gives each key its own value, from 13 for i = 0 to 467234 for i = 59, so a mix-up shows and
    // none equals the -1 that stands for absent.
    auto valueOf = [](int i) { return i * 7919 + 13; };
    for (int i = 0; i < kKeys; ++i) PlayerPrefs::SetInt("StarCnt_" + std::to_string(i), valueOf(i));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    const std::string pristine = ovtest::ReadAll(Store());
    ASSERT_GT(pristine.size(), 1000u);

    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        std::string damaged = pristine;
        // Half the rounds hit the page header area, where SQLite itself notices.
        size_t at = round % 2 ? rng() % damaged.size() : rng() % 120;
        // The shift picks one of the eight bits, so exactly one bit of the file changes in each
        // round.
        damaged[at] = static_cast<char>(damaged[at] ^ (1 << (rng() % 8)));
        // Removes the side files of the previous round too; values restored from a kept copy of
        // that round would hide what this damage does.
        for (const auto& entry : std::filesystem::directory_iterator(mDir.Path()))
            std::filesystem::remove(entry.path());
        ovtest::WriteAll(Store(), damaged);

        SCOPED_TRACE("byte " + std::to_string(at));
        engine::LogCapture cap;
        // The result is not checked because either outcome is allowed. What counts is that a value
        // is right or absent, and that a loss is logged.
        PlayerPrefs::Open(Store());
        int present = 0;
        for (int i = 0; i < kKeys; ++i) {
            int v = PlayerPrefs::GetInt("StarCnt_" + std::to_string(i), -1);
            if (v != -1) {
                EXPECT_EQ(v, valueOf(i));
                ++present;
            }
        }
        EXPECT_LE(cap.Count(LogLevel::Error), 2);
        // Missing values without an error would be a silent loss.
        if (present < kKeys) {
            EXPECT_GE(cap.Count(LogLevel::Error), 1);
        }
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsDamage, AFileThatIsNoStoreIsMovedAsideNotOverwritten) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    // The second case begins with SQLite's own 16-byte signature, whose last byte is a NUL, hence
    // the explicit length. The third is a sound database whose table has other columns, so SQLite
    // itself does not object to it.
    const Case cases[] = {
        {"text", [](const std::filesystem::path& p) { ovtest::WriteAll(p, std::string(5000, 'g') + "not a database"); }},
        {"header then junk",
         [](const std::filesystem::path& p) { ovtest::WriteAll(p, std::string("SQLite format 3\0", 16) + std::string(4000, '\x7f')); }},
        {"database of another layout",
         [](const std::filesystem::path& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(name, a, b); INSERT INTO prefs VALUES(1, 2, 3)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(mDir.Path()))
            std::filesystem::remove(entry.path());
        c.make(Store());
        const std::string original = ovtest::ReadAll(Store());

        engine::LogCapture cap;
        // Open succeeds because a new, empty store takes the place of the file moved aside.
        ASSERT_TRUE(PlayerPrefs::Open(Store()));
        EXPECT_EQ(cap.Count(LogLevel::Error), 1);
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "prefs.sqlite.corrupt-1"));
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        // The old file must survive byte for byte.
        EXPECT_EQ(ovtest::ReadAll(mDir / "prefs.sqlite.corrupt-1"), original);

        PlayerPrefs::SetInt("a", 5);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(Store()));
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
        PlayerPrefs::Close();

        // A second damaged file gets the next free name; the first is left alone.
        std::filesystem::remove(Store());
        // The same bad content again, while corrupt-1 is still in the directory.
        c.make(Store());
        ASSERT_TRUE(PlayerPrefs::Open(Store()));
        EXPECT_TRUE(std::filesystem::exists(mDir / "prefs.sqlite.corrupt-2"));
        EXPECT_EQ(ovtest::ReadAll(mDir / "prefs.sqlite.corrupt-1"), original);
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsDamage, AnEmptyFileIsANewStore) {
    // SQLite takes a file of zero length for an empty database, so nothing has to be moved aside.
    ovtest::WriteAll(Store(), "");
    engine::LogCapture cap;
    ASSERT_TRUE(PlayerPrefs::Open(Store()));
    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    EXPECT_FALSE(std::filesystem::exists(mDir / "prefs.sqlite.corrupt-1"));
}

TEST_F(PlayerPrefsDamage, UnusableDataDirKeepsPrefsInMemory) {
    // Under a regular file nothing can be created, even as root.
    ovtest::WriteAll(mDir / "file", "x");
    engine::DataDir::SetOverride(mDir / "file" / "sub");
    // With the store closed, the SetInt below has to open the default one, and that is when the
    // unusable directory is noticed.
    PlayerPrefs::Close();

    engine::LogCapture cap;
    PlayerPrefs::SetInt("mMusicOn", 0);
    EXPECT_EQ(PlayerPrefs::GetInt("mMusicOn", 1), 0);
    EXPECT_TRUE(PlayerPrefs::StorePath().empty());
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "DataDir: cannot use data directory"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "kept in memory only"));
    // One error for the directory and one for staying in memory; the two failed saves above add
    // none of their own.
    EXPECT_EQ(cap.Count(LogLevel::Error), 2);

    // Pointing the store itself at such a place behaves the same.
    cap.Clear();
    // With an explicit path Open reports the failure, yet values can still be set and read.
    EXPECT_FALSE(PlayerPrefs::Open(mDir / "file" / "sub" / "prefs.sqlite"));
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_GE(cap.Count(LogLevel::Error), 1);
    // The override is process-wide and would send later tests to the unusable directory.
    engine::DataDir::SetOverride({});
}

TEST_F(PlayerPrefsDamage, AnUnreadableRowIsKeptUntilTheGameReallyChangesIt) {
    WriteSample();
    std::vector<uint8_t> damaged;
    {
        RawStore db(Store());
        // Kept for the comparison after the save, which expects exactly these bytes in the row.
        damaged = Flip(db.Rows()["b"], 13);
        db.SetBlob("b", damaged);
    }
    engine::LogCapture cap;
    ASSERT_TRUE(PlayerPrefs::Open(Store()));
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "(b)"));
    EXPECT_EQ(PlayerPrefs::GetStatus().unreadable, 1);
    EXPECT_FALSE(PlayerPrefs::GetStatus().readOnly);
    // A save of everything, as the game does: the default read back changes nothing.
    PlayerPrefs::SetInt("b", PlayerPrefs::GetInt("b", 0));
    PlayerPrefs::SetInt("a", PlayerPrefs::GetInt("a", 0));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    EXPECT_EQ(RawStore(Store()).Rows()["b"], damaged);

    ASSERT_TRUE(PlayerPrefs::Open(Store()));
    PlayerPrefs::GetInt("b", 0);
    // 4 differs from the default just read, so now the row is replaced.
    PlayerPrefs::SetInt("b", 4);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(Store()));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 4);
    EXPECT_EQ(PlayerPrefs::GetStatus().unreadable, 0);
}

// The first page is where one flipped bit hides the whole file from SQLite.
TEST_F(PlayerPrefsDamage, ADamagedFileIsRebuiltFromTheKeptCopyAndItsOwnRows) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        int a;  // what "a" reads as afterwards: 11 from the damaged file's rows, 1 from the kept copy
    };
    // The first two change a single bit at a fixed offset and leave the rows in place; the third
    // overwrites everything but keeps the length.
    const Case cases[] = {
        {"byte 0", [](std::string& f) { f[0] = static_cast<char>(f[0] ^ 0x04); }, 11},
        {"byte 100", [](std::string& f) { f[100] = static_cast<char>(f[100] ^ 0x08); }, 11},
        {"nothing left", [](std::string& f) { f.assign(f.size(), 'x'); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(mDir.Path()))
            std::filesystem::remove(entry.path());
        WriteSample();
        ASSERT_TRUE(PlayerPrefs::Open(Store()));  // a clean load keeps a copy
        // Changed after the copy was taken, so the copy holds 1 and the main file 11. Reading "a"
        // after the repair therefore tells which source was used.
        PlayerPrefs::SetInt("a", 11);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
        ASSERT_TRUE(std::filesystem::exists(PlayerPrefs::GoodCopyPath(Store(), 1)));
        std::string file = ovtest::ReadAll(Store());
        c.damage(file);
        ovtest::WriteAll(Store(), file);

        ASSERT_TRUE(PlayerPrefs::Open(Store()));
        auto status = PlayerPrefs::GetStatus();
        EXPECT_TRUE(status.rebuilt);
        EXPECT_FALSE(status.startedEmpty);
        // The status names the file that the damaged store was moved to.
        EXPECT_NE(status.problem.find("corrupt-1"), std::string::npos) << status.problem;
        EXPECT_EQ(PlayerPrefs::GetInt("a"), c.a);
        EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
        EXPECT_EQ(PlayerPrefs::GetString("s"), "text");
        PlayerPrefs::Close();
        // The rebuilt values are in the new file itself.
        ASSERT_TRUE(PlayerPrefs::Open(Store()));
        // A second open needs no repair.
        EXPECT_FALSE(PlayerPrefs::GetStatus().rebuilt);
        EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
        PlayerPrefs::Close();
    }

    // With no copy and nothing readable the store starts empty, and says so.
    for (const auto& entry : std::filesystem::directory_iterator(mDir.Path())) std::filesystem::remove(entry.path());
    ovtest::WriteAll(Store(), std::string(8192, 'x'));
    ASSERT_TRUE(PlayerPrefs::Open(Store()));
    EXPECT_TRUE(PlayerPrefs::GetStatus().startedEmpty);
    EXPECT_FALSE(PlayerPrefs::GetStatus().rebuilt);
}

// Opening reads only, so a writer holding the file (another program, a stuck save) does not keep the
// progress from loading; the save waits for it and then says that it could not be made.
TEST_F(PlayerPrefsDamage, OpeningNeedsNoWrite) {
    WriteSample();
    RawStore other(Store());
    // Takes SQLite's write lock at once: others may still read, but a second writer has to wait.
    other.Exec("BEGIN IMMEDIATE");
    ASSERT_TRUE(PlayerPrefs::Open(Store()));
    EXPECT_TRUE(PlayerPrefs::GetStatus().onDisk);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    PlayerPrefs::SetInt("a", 5);
    {
        engine::LogCapture cap;
        // The failed save does not drop the new value; the same 5 is written by the next Save,
        // once COMMIT has released the lock.
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "could not save"));
    }
    other.Exec("COMMIT");
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(Store()));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
}
