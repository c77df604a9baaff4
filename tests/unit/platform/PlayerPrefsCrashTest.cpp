/*
 * Kills a process in the middle of saving, again and again, and checks that the store holds one
 * complete save each time. A forked child writes the same generation number into every key and
 * reports each finished save through a pipe; the parent kills it, reads the last report and opens
 * the store itself. The rounds share one store, so each child goes on from what the previous one
 * left.
 */
#include "engine/platform/PlayerPrefs.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

using engine::PlayerPrefs;

namespace {

// Enough rows per save that a kill has a fair chance to fall between two of them.
constexpr int kKeys = 300;

std::string KeyName(int i) { return "LevelScore_" + std::to_string(i); }

// Saves generation after generation until killed; reports each finished save on `out`.
[[noreturn]] void SaveForever(const std::filesystem::path& store, int out) {
    PlayerPrefs::Open(store);
    int generation = PlayerPrefs::GetInt("generation", 0);
    for (;;) {
        ++generation;
        for (int i = 0; i < kKeys; ++i) PlayerPrefs::SetInt(KeyName(i), generation);
        PlayerPrefs::SetString("label", "generation " + std::to_string(generation));
        PlayerPrefs::SetInt("generation", generation);
        // _exit leaves without running the exit handlers that the child inherited from the test
        // program.
        if (!PlayerPrefs::Save()) _exit(2);
        // Written only after Save has returned, so a number in the pipe stands for a finished
        // save.
        if (write(out, &generation, sizeof generation) != sizeof generation) _exit(3);
    }
}

}  // namespace

TEST(PlayerPrefsCrash, AKilledSaveLeavesOneWholeGeneration) {
    ovtest::ScopedEnv key("ORBVORTEX_PREFS_KEY", std::nullopt);
    ovtest::TestDir dir;
    const auto store = dir / "prefs.sqlite";
    // A fixed seed repeats the same sequence of delays in every run.
    std::mt19937 rng(20260117);
    // An open SQLite connection must not be carried across fork, so the store is closed here and
    // again at the end of each round.
    PlayerPrefs::Close();

    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveForever(store, fds[1]);
        }
        // While the parent held this end open, the loop that drains the pipe would never see its
        // end.
        close(fds[1]);

        // Wait for the first save of this child, then kill it at some moment of the following ones.
        int reported = 0, last = 0;
        ASSERT_EQ(read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        last = reported;
        usleep(static_cast<useconds_t>(rng() % 40000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Tells the kill apart from a child that left by itself through _exit after a failed save
        // or report.
        EXPECT_TRUE(WIFSIGNALED(status));
        while (read(fds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported)) last = reported;
        close(fds[0]);

        ASSERT_TRUE(PlayerPrefs::Open(store));
        int generation = PlayerPrefs::GetInt("generation", -1);
        // Every finished save is there; the one cut short is there whole or not at all.
        EXPECT_GE(generation, last);
        // The kill may fall after a save is complete but before its report: with 7 reported last,
        // the store may hold 7 or 8.
        EXPECT_LE(generation, last + 1);
        int mixed = 0;
        for (int i = 0; i < kKeys; ++i)
            if (PlayerPrefs::GetInt(KeyName(i), -1) != generation) ++mixed;
        EXPECT_EQ(mixed, 0);
        EXPECT_EQ(PlayerPrefs::GetString("label"), "generation " + std::to_string(generation));
        PlayerPrefs::Close();
    }
}
