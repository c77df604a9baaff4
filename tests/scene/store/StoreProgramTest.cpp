// The player's progress through the real program: the store it finds, damages and other programs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <string>

#include "engine/platform/DataDirLock.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/unit/platform/RawStore.h"
#include "tests/unit/platform/TestSupport.h"

using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

// Given only in the environment of one run, so the child opens with this key a store the test
// process wrote without it.
const std::string kOtherKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

struct Outcome {
    int code = -1;
    std::string output;  // stdout and stderr
};

// The text goes to a shell through popen, unquoted, so whatever comes in env stands before timeout
// and can be assignments or a wrapping command. A program that hangs is ended after 120 seconds
// and gives timeout's own exit code. The code stays -1 if the pipe can't be opened.
Outcome RunGame(const std::string& args, const std::string& env = "") {
    std::string cmd = env + " timeout 120 " + std::string(OV_GAME_BINARY) + " " + args + " 2>&1";
    Outcome out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    // The output is read to its end before pclose, as closing the pipe early would lose text and
    // could stop a program that is still writing.
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.output.append(buf, n);
    int status = pclose(pipe);
    // WEXITSTATUS means something only after a normal exit; an end by signal is reported as -1,
    // which no real exit code can equal.
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Each test has a folder of its own, in which the test process and the child program take turns on
// one store. PlayerPrefs is reached through static calls and so outlives a test; it is closed
// before and after each one, and the helpers close it again before a child runs.
class StoreProgramTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override { PlayerPrefs::Close(); }

    fs::path Store() const { return mDir / "prefs.sqlite"; }
    // The argument replaces the default "--frames 5" instead of adding to it, so a caller that
    // passes its own options must also say how the run ends.
    std::string Headless(const std::string& more = "--frames 5") const {
        return "--headless --data-dir " + mDir.Path().string() + " " + more;
    }
    // A player who passed level 1 with two stars.
    void WritePlayer() {
        ASSERT_TRUE(PlayerPrefs::Open(Store()));
        PlayerPrefs::SetInt("CurPassedLevel", 1);
        PlayerPrefs::SetInt("StarCnt_1", 2);
        PlayerPrefs::SetInt("LevelScore_1", 230);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
    }
    // Opens the file again in the test process, without kOtherKey, so it shows that the store
    // still opens and that the three values from WritePlayer are there. It closes the store at the
    // end so that another run can follow.
    void ExpectPlayerKept() {
        ASSERT_TRUE(PlayerPrefs::Open(Store()));
        EXPECT_EQ(PlayerPrefs::GetInt("CurPassedLevel"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("StarCnt_1"), 2);
        EXPECT_EQ(PlayerPrefs::GetInt("LevelScore_1"), 230);
        PlayerPrefs::Close();
    }

    // Child programs inherit this process's environment, so the variable is dealt with here for
    // the whole test; a run that needs a key gets it in its command prefix.
    ovtest::ScopedEnv mKey{"ORBVORTEX_PREFS_KEY", std::nullopt};
    ovtest::TestDir mDir;
};

}  // namespace

// A wrong key must end the run with code 3 and a message, not with a new empty store. The second
// run, without that key, must return 0, which shows that the refused run left nothing behind that
// stops the next one.
TEST_F(StoreProgramTest, AnotherKeyLeavesTheProgressAsItWas) {
    WritePlayer();
    Outcome run = RunGame(Headless(), "ORBVORTEX_PREFS_KEY=" + kOtherKey);
    EXPECT_EQ(run.code, 3) << run.output;
    EXPECT_NE(run.output.find("Saved progress could not be opened"), std::string::npos) << run.output;
    ExpectPlayerKept();
    EXPECT_EQ(RunGame(Headless()).code, 0);
    ExpectPlayerKept();
}

TEST_F(StoreProgramTest, ADamagedRowIsNotOverwrittenByTheStartUpSave) {
    WritePlayer();
    std::vector<uint8_t> damaged;
    {
        // The inner block ends the raw connection before the program starts on the same file.
        ovtest::RawStore db(Store());
        damaged = db.Rows()["StarCnt_1"];
        // Flipping one bit always changes the byte. The index needs a stored value of at least 21
        // bytes.
        damaged[20] ^= 0x01;
        db.SetBlob("StarCnt_1", damaged);
    }
    Outcome run = RunGame(Headless());
    EXPECT_EQ(run.code, 0) << run.output;
    // The stored bytes are compared, not the value read through PlayerPrefs, because a rewritten
    // row could read well and still have replaced the damaged one.
    EXPECT_EQ(ovtest::RawStore(Store()).Rows()["StarCnt_1"], damaged);
}

TEST_F(StoreProgramTest, ADamagedFirstPageIsRestoredAndThePlayerIsTold) {
    WritePlayer();
    ASSERT_EQ(RunGame(Headless()).code, 0);  // a clean start keeps a copy
    // Offset 0 is the first byte of SQLite's file header, where 'S' (0x53) becomes 0x5B; offset
    // 100 is where the first page's own header begins. The second pass damages the store that the
    // first pass got back, so a copy must still be available after one restore.
    for (long at : {0L, 100L}) {
        SCOPED_TRACE(at);
        std::string file = ovtest::ReadAll(Store());
        file[static_cast<size_t>(at)] = static_cast<char>(file[static_cast<size_t>(at)] ^ 0x08);
        ovtest::WriteAll(Store(), file);
        Outcome run = RunGame(Headless());
        EXPECT_EQ(run.code, 3) << run.output;
        EXPECT_NE(run.output.find("damaged and has been restored"), std::string::npos) << run.output;
        ExpectPlayerKept();
    }
}

TEST_F(StoreProgramTest, ASecondProgramOnTheSameFolderRefuses) {
    // The test process itself plays the first program. WritePlayer isn't called, so a store file
    // found after the run could only come from the refused program.
    engine::DataDirLock held;
    std::string why;
    ASSERT_EQ(held.Acquire(mDir.Path(), why), engine::DataDirLock::Result::Held) << why;
    Outcome run = RunGame(Headless());
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("already running"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(Store())) << "nothing was touched";
    held.Release();
    EXPECT_EQ(RunGame(Headless()).code, 0);
}

namespace {

// What runs the program as an ordinary user: root's permission bypass would make every folder
// writable. Nothing is needed when the tests are not root; nullopt when it cannot be done here.
std::optional<std::string> OrdinaryUserPrefix() {
    if (::geteuid() != 0) return "";
    if (::access("/usr/bin/setpriv", X_OK) != 0) return std::nullopt;
    // Numeric ids need no named account, and clearing the groups drops the supplementary ones
    // inherited from root.
    return "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups";
}

}  // namespace

TEST_F(StoreProgramTest, AnUnusableStoreIsToldAndFailsAHeadlessRun) {
    // dataDir is a function so that each folder is prepared just before its own run. The cases
    // share mDir and therefore use different names inside it.
    struct Case {
        const char* name;
        std::function<std::string(const ovtest::TestDir&)> dataDir;
        const char* told;
        bool asOrdinaryUser = false;
    };
    const Case cases[] = {
        {"data folder not writable",
         [](const ovtest::TestDir& d) {
             fs::create_directories(d / "readonly");
             // The parent becomes 0755 so that the other user can reach the folder inside;
             // otherwise the run could fail for a reason other than the missing write permission.
             fs::permissions(d.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
             // Mode 0555 takes write permission from the owner too, which matters when the tests
             // aren't root and the program runs as the owner.
             fs::permissions(d / "readonly", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
             return (d / "readonly").string();
         },
         "Progress cannot be saved", true},
        {"data folder is a file",
         [](const ovtest::TestDir& d) {
             ovtest::WriteAll(d / "file", "x");
             return (d / "file").string();
         },
         "Progress cannot be saved"},
        {"newer store",
         [](const ovtest::TestDir& d) {
             fs::create_directories(d / "newer");
             ovtest::WriteAll(d / "newer" / "prefs.sqlite", "");
             {
                 ovtest::RawStore db(d / "newer" / "prefs.sqlite");
                 // SQLite keeps user_version in the file for the application's use; a store marked
                 // 7 has to be reported as newer.
                 db.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value BLOB); PRAGMA user_version=7");
             }
             return (d / "newer").string();
         },
         "newer version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string runAs;
        if (c.asOrdinaryUser) {
            std::optional<std::string> prefix = OrdinaryUserPrefix();
            if (!prefix) {
                // Recorded as a failure, not skipped in silence, and the remaining cases still
                // run.
                ADD_FAILURE() << "cannot run the program as an ordinary user here (no setpriv)";
                continue;
            }
            runAs = *prefix;
        }
        Outcome run = RunGame("--headless --frames 5 --data-dir " + c.dataDir(mDir), runAs);
        EXPECT_EQ(run.code, 3) << run.output;
        EXPECT_NE(run.output.find(c.told), std::string::npos) << run.output;
    }
}
