/*
 * Checks scripted play of the game in two ways: inside this process, through ScenarioRunner on a
 * headless engine, and from outside, by starting the built programs through the shell. Inside, a
 * script or a shot policy goes into ScenarioOptions, and Run gives back either a report or nothing
 * plus an error text. Outside, the exit code and the files written are what can be judged. Further
 * tests start one engine after another in the same process to show that nothing carries over
 * between them. Files go into temporary folders, which are emptied before use because saved
 * progress would change a run.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "game/data/StaticDataMgr.h"
#include "game/tasks/GuideMgr.h"
#include "scenes/SceneRegistry.h"
#include "scenes/runner/HeadlessGame.h"
#include "scenes/runner/ScenarioRunner.h"

#include <memory>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Asking for the same name again within one process gives the same folder, emptied.
fs::path TempDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("ov-runner-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A file that cannot be opened gives an empty string and no error, so a caller that needs the file
// has to check for that.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ScenarioRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = TempDir("inproc");
        game = std::make_unique<HeadlessGame>(dir.string(), 11, OV_RESOURCE_DIR);
    }
    void TearDown() override {
        // The engine is shut down before the folder it works in is removed.
        game.reset();
        fs::remove_all(dir);
    }
    std::unique_ptr<HeadlessGame> game;
    // Level 0 stands for a start at the logos and the main menu. A script that does not parse
    // marks the test as failed and leaves the options without one, since an ASSERT cannot be used
    // in a function that returns a value.
    ScenarioOptions Options(uint16_t level, const std::string& script) {
        ScenarioOptions o;
        o.level = level;
        std::string error;
        auto parsed = ScenarioScript::Parse(script, error);
        EXPECT_TRUE(parsed) << error;
        if (parsed) o.script = *parsed;
        return o;
    }
    fs::path dir;
};

}  // namespace

TEST_F(ScenarioRunnerTest, PlaysTheScriptInTheRealScene) {
    std::string error;
    auto report = ScenarioRunner::Run(Options(2, "shoot 0 3\nshoot 0.4 3\n"), error);
    ASSERT_TRUE(report) << error;
    EXPECT_EQ(report->shots, 2);
    EXPECT_GT(report->frames, 60) << "the ready state shows the level for a second first";
    EXPECT_GT(report->ballCount, 0);
    EXPECT_NE(report->ToJson().find("\"punishBalls\""), std::string::npos);
    // The opening push alone turns the cluster well past a few degrees.
    EXPECT_GT(std::fabs(report->centerAngle), 20.0) << report->ToJson();
    EXPECT_NE(report->ToJson().find("\"centerAngle\""), std::string::npos);
}

TEST_F(ScenarioRunnerTest, PolicyShootsUntilItStops) {
    int asked = 0;
    ScenarioOptions o = Options(1, "");
    o.shotPolicy = [&]() -> std::optional<Vec2> {
        // Calls one to three give a shot and the fourth says stop.
        if (++asked > 3) return std::nullopt;
        return Vec2{0, 3};
    };
    std::string error;
    auto report = ScenarioRunner::Run(o, error);
    ASSERT_TRUE(report) << error;
    EXPECT_GE(report->shots, 1);
    EXPECT_LE(report->shots, 3);
    // The level may end before the policy stops, so the number of shots has a range. Only with the
    // result still open must there have been the fourth, refusing call.
    if (report->result == "NotYet") {
        EXPECT_EQ(asked, 4) << "the policy was asked until it said stop";
    }
}

TEST_F(ScenarioRunnerTest, UnplayableLevelsAreRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(ScenarioRunner::Run(Options(9999, ""), error));
    EXPECT_NE(error.find("no level record"), std::string::npos) << error;

    fs::path stones = dir / "stones.json";
    // A well-formed map whose two balls are both of type 2, so it reads correctly but offers
    // nothing to play for. The unnamed stream closes at the end of the statement, so the text is
    // on disk before the run reads it.
    std::ofstream(stones) << R"({"Center":{"Position":[0.0,0.0,0.0]},"BallList":[)"
                             R"({"BallType":2,"ColorType":1,"Layer":0,"Phase":0,"Index":0},)"
                             R"({"BallType":2,"ColorType":2,"Layer":0,"Phase":1,"Index":0}]})";
    ScenarioOptions o = Options(1, "");
    o.mapFile = stones.string();
    // Cleared before each run, so that a message left from the one before cannot satisfy the next
    // check.
    error.clear();
    EXPECT_FALSE(ScenarioRunner::Run(o, error));
    EXPECT_NE(error.find("no coloured ball"), std::string::npos) << error;

    fs::path broken = dir / "broken.json";
    std::ofstream(broken) << "{ not json";
    o.mapFile = broken.string();
    error.clear();
    EXPECT_FALSE(ScenarioRunner::Run(o, error));
    EXPECT_FALSE(error.empty());

    o.mapFile = (dir / "missing.json").string();
    error.clear();
    EXPECT_FALSE(ScenarioRunner::Run(o, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;

    // Creates the file and writes nothing into it.
    std::ofstream(dir / "empty.json");
    for (auto [file, says] : {std::pair{dir / "empty.json", "is empty"}, std::pair{dir, "is a folder"}}) {
        o.mapFile = file.string();
        error.clear();
        EXPECT_FALSE(ScenarioRunner::Run(o, error));
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
}

// Without a level the run starts like the game: logos, main menu, then whatever the script taps.
TEST_F(ScenarioRunnerTest, ARunWithoutALevelStartsAtStartAndTapsItsWay) {
    std::string error;
    auto report = ScenarioRunner::Run(Options(0, "wait 5\ntap StartBtn\nwait 2\n"), error);
    ASSERT_TRUE(report) << error;
    EXPECT_EQ(report->scene, "Menu");
    EXPECT_EQ(report->menuState, "Level");
    EXPECT_EQ(report->level, 1);
    EXPECT_EQ(report->result, "NotYet");

    // A tap at a point of the reference screen: the level map's return button, top right, once the
    // day's award page is put away.
    report = ScenarioRunner::Run(
        Options(0, "wait 5\ntap StartBtn\nwait 2\ntap AwardPage/Panel/CloseBtn\nwait 1\ntap 570 907\nwait 2\n"), error);
    ASSERT_TRUE(report) << error;
    EXPECT_EQ(report->menuState, "Start");
    EXPECT_NE(report->ToJson().find("\"menuState\": \"Start\""), std::string::npos);
}

// The program itself: same seed and script give the same report byte for byte; bad input exits non-zero.
namespace {

// The arguments are joined with spaces and split again by the shell. One string such as "--level
// 2" therefore arrives as two arguments, and a path must not contain spaces. Ending by a signal
// gives -1, which no normal exit code can be.
int RunGame(const std::vector<std::string>& args, const fs::path& dataDir) {
    std::string cmd = std::string(OV_GAME_BINARY) + " --headless --data-dir " + dataDir.string();
    for (auto& a : args) cmd += " " + a;
    cmd += " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(ScenarioProgramTest, SameSeedAndScriptGiveTheSameReport) {
    fs::path dir = TempDir("program");
    std::ofstream(dir / "s.txt") << "# three shots\nshoot 0 3\nshoot -0.5 3\nwait 0.5\nshoot 0.5 3\n";
    for (int run : {1, 2}) {
        // Each run gets its own new data folder, so progress saved by the first cannot change the
        // second.
        fs::path data = dir / ("data" + std::to_string(run));
        fs::create_directories(data);
        EXPECT_EQ(RunGame({"--level 2", "--seed 7", "--script", (dir / "s.txt").string(), "--report",
                           (dir / ("r" + std::to_string(run) + ".json")).string()},
                          data),
                  0);
    }
    std::string a = Slurp(dir / "r1.json"), b = Slurp(dir / "r2.json");
    // Needed before the comparison: two missing reports would both read as empty and count as
    // equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    fs::remove_all(dir);
}

TEST(ScenarioProgramTest, ProgressIsPrintedAsJson) {
    fs::path dir = TempDir("progress");
    // The error stream is dropped, so the file holds what the program prints as its answer and no
    // log lines.
    const std::string cmd = std::string(OV_GAME_BINARY) + " --data-dir " + dir.string() + " --progress 2>/dev/null > " +
                            (dir / "p.json").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string json = Slurp(dir / "p.json");
    // The values are those of an empty data folder: nothing passed, no stars and no award yet.
    for (const char* key : {"\"passedLevel\": 0", "\"totalStars\": 0", "\"levels\": []", "\"itemCounts\"",
                            "\"id\": \"Task_ReachLevel5\"", "\"state\": \"NotTriggered\"", "\"awardStreak\"",
                            "\"lastDate\": null", "\"wheel\"", "\"awardsToday\": 0"})
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
    fs::remove_all(dir);
}

TEST(ScenarioProgramTest, BadInputExitsNonZero) {
    fs::path dir = TempDir("bad");
    // The first line is valid and the second is not, so the script must be refused as a whole.
    std::ofstream(dir / "bad.txt") << "shoot 0 3\nfly away\n";
    EXPECT_EQ(RunGame({"--level 1", "--script", (dir / "bad.txt").string()}, dir), 2) << "a bad script plays nothing";
    EXPECT_NE(RunGame({"--level 9999", "--report", (dir / "r.json").string()}, dir), 0);
    // A report is still written for the refused level, with its result left open.
    EXPECT_NE(Slurp(dir / "r.json").find("\"NotYet\""), std::string::npos);
    EXPECT_NE(RunGame({"--level", "abc"}, dir), 0);
    fs::remove_all(dir);
}

// Tools restart the engine per level and play many levels on one engine: each start is a fresh run.
TEST(ScenarioRestartTest, AFreshEngineLoadsTheTablesCleanly) {
    fs::path dir = TempDir("restart");
    for (int round = 0; round < 2; ++round) {
        // Set up before the engine, so that messages logged while the tables load are caught.
        LogCapture cap;
        HeadlessGame game(dir.string(), 3, OV_RESOURCE_DIR);
        // The tables live in a static instance that outlasts the engine. The second round is the
        // telling one: entries left from the first would be reported as duplicates.
        EXPECT_FALSE(cap.Contains(LogLevel::Error, "is already in the table")) << "round " << round;
        EXPECT_TRUE(StaticData::StaticDataMgr::mInstance().mLevelDataMap.ContainsKey(1));
    }
    fs::remove_all(dir);
}

// A restarted engine is a new run: with the same seed and a fresh data folder it plays the same levels
// the same way, shot for shot.
TEST(ScenarioRestartTest, ARestartedEnginePlaysLikeTheFirst) {
    fs::path dir = TempDir("backtoback");
    std::vector<std::string> rounds[2];
    for (auto& reports : rounds) {
        // The engine of the previous round has ended with its loop body, so its saved progress can
        // be wiped here and both rounds begin alike.
        fs::remove_all(dir);
        fs::create_directories(dir);
        HeadlessGame game(dir.string(), 5, OV_RESOURCE_DIR);
        for (uint16_t level : {1, 3, 4}) {
            ScenarioOptions o;
            o.level = level;
            int asked = 0;
            o.shotPolicy = [&]() -> std::optional<Vec2> {
                if (++asked > 15) return std::nullopt;
                // The aim depends on the call count alone, so both rounds shoot at the same
                // points: call 1 aims at x = -1.0, call 6 at 1.5, and call 7 starts over at -1.5.
                return Vec2{-1.5f + static_cast<float>(asked % 7) * 0.5f, 3};
            };
            std::string error;
            auto report = ScenarioRunner::Run(o, error);
            ASSERT_TRUE(report) << "level " << level << ": " << error;
            EXPECT_GE(report->shots, 1) << "level " << level;
            reports.push_back(report->ToJson());
        }
    }
    // A failed run would already have ended the test, so both lists hold three reports here.
    for (size_t i = 0; i < rounds[0].size(); ++i) EXPECT_EQ(rounds[0][i], rounds[1][i]) << "run " << i;
    fs::remove_all(dir);
}

// Bounds of the command line: a run without a script stops at --max-frames, and no frame is bigger
// than a screen can be.
TEST(ScenarioProgramTest, FrameAndSizeBoundsHold) {
    fs::path dir = TempDir("bounds");
    EXPECT_EQ(RunGame({"--max-frames 30"}, dir), 0) << "a bounded run ends by itself";
    // Refused with the same exit code as a bad script. The third size is far too narrow, not too
    // big.
    for (const char* size : {"8192x8192", "4096x4096", "32x960"})
        EXPECT_EQ(RunGame({"--size", size, "--frames 1"}, dir), 2) << size;
    // An ordinary tall size passes, so the refusals above come from the bounds.
    EXPECT_EQ(RunGame({"--size 1080x1620", "--frames 1"}, dir), 0);
    fs::remove_all(dir);
}

TEST(ScenarioProgramTest, EveryToolAnswersHelp) {
    const fs::path tools = fs::path(OV_BINARY_DIR) / "tools";
    for (const char* tool : {"levelcheck", "tablec", "assetgen", "sfxgen", "levelgen", "effectview", "soak"}) {
        // The exit code of a pipe is that of grep, so this proves just that the usage text reaches
        // standard output. The tool is run a second time for its own exit code.
        std::string cmd = (tools / tool / tool).string() + " --help 2>/dev/null | grep -q usage";
        int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tool;
        cmd = (tools / tool / tool).string() + " --help >/dev/null 2>&1";
        status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tool;
    }
    std::string cmd = std::string(OV_GAME_BINARY) + " --help >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Level 1 opens with a chain of two hints. A shot released before the first takes a touch ends the
// level at once (every ball is a bomb): the result closes the hint, and the next one of its chain
// must not come up over the loss screen.
TEST_F(ScenarioRunnerTest, ALevelEndedUnderAHintLeavesNoHintOverTheResult) {
    std::string map = Slurp(fs::path(OV_SOURCE_DIR) / "Assets/Resources/Map/1.bytes");
    // Turns the plain balls of the real map into type 3. Both texts are twelve characters long,
    // and the new one no longer matches the search, so the loop moves on and comes to an end.
    for (size_t at = 0; (at = map.find("\"BallType\":0", at)) != std::string::npos;) map.replace(at, 12, "\"BallType\":3");
    const fs::path bombs = dir / "bombs.json";
    std::ofstream(bombs) << map;
    // The three seconds after the shot give the next hint of the chain time to come up, if it were
    // going to.
    ScenarioOptions o = Options(1, "shoot 0 3\nwait 3\n");
    o.mapFile = bombs.string();
    std::string error;
    auto report = ScenarioRunner::Run(o, error);
    ASSERT_TRUE(report) << error;
    EXPECT_EQ(report->result, "Lose");
    EXPECT_FALSE(game::GuideMgr::IsShowing());
}
