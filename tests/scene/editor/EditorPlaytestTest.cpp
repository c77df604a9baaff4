// Playing the open map in the game and letting the bot prove it, then the editor as it was.
#include "EditorFixture.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/editor/EditorPlaytest.h"
#include "game/editor/MapProver.h"
#include "game/field/Ball.h"
#include "game/flow/GS_Game.h"

using namespace editortest;

// The open map is played with edits that were never saved. Two presses of l grow 12 and then 18
// balls, ctrl+s stores those 30, and the Rand ball put down afterwards makes 31. A game that read
// the map file instead of the editor's map would show 30.
TEST_F(EditorTest, PlaytestPlaysTheOpenMapAndEscBringsTheEditorBack) {
    CreateMap("12");
    Play("key l\nkey :\ntype blue\nkey enter\nkey l\nkey ctrl+s\nkey :\ntype rand\nkey enter\nkey a\n" +
         ClickSlot(2, 0, 0));
    // Taken before F5, because the comparison at the end needs the editor's state from before the
    // scene was swapped out.
    const auto before = EditorRunner::Report();
    ASSERT_EQ(before.ballCount, 31);
    ASSERT_TRUE(before.dirty);
    Play("key f5\nwait 2\n");
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
    ASSERT_NE(game::GS_Game::mInstance, nullptr);
    ASSERT_TRUE(game::GS_Game::mInstance->mMap);
    game::GameMap& played = *game::GS_Game::mInstance->mMap;
    EXPECT_EQ(played.GetBallCount(), 31);
    for (game::Ball* b : played.GetAllBalls()) EXPECT_NE(b->mColorType, game::EColorType::Rand);  // drawn in play
    // The flag is static and shared by both scenes, so it has to be off while the game runs and on
    // again once the editor is back.
    EXPECT_FALSE(game::Ball::sInEditorMode);

    Play("key escape\nwait 0.3\n");
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "MapEditor");
    const auto after = EditorRunner::Report();
    EXPECT_EQ(after.mapName, before.mapName);
    EXPECT_EQ(after.ballCount, before.ballCount);
    EXPECT_EQ(after.undoDepth, before.undoDepth);
    EXPECT_EQ(after.dirty, before.dirty);
    EXPECT_EQ(after.colorCount, before.colorCount);
    EXPECT_TRUE(game::Ball::sInEditorMode);
    // Play drew a real colour for this ball; finding Rand here shows that the drawn colour was not
    // carried back into the edited map.
    EXPECT_EQ(Map().GetBall(2, 0, 0)->mColorType, game::EColorType::Rand);
    // The history is the one from before: undo takes the last pen ball away.
    Play("key ctrl+z\n");
    EXPECT_EQ(Map().GetBallCount(), 30);
}

// The checker program is set through a static, which is cleared at the end so that later tests in
// the process don't inherit it.
TEST_F(EditorTest, ProveShowsTheBotsVerdictInTheStatusLine) {
    game::MapProver::sLevelCheckProgram = OV_LEVELCHECK_BINARY;
    CreateMap("12");
    Play("key :\ntype red\nkey enter\nkey l\nkey :\ntype blue\nkey enter\nkey l\nkey f6\n");
    const std::string status = [] { return game::MapEditor::mInstance->m_StatusText->text(); }();
    EXPECT_NE(status.find("验证中"), std::string::npos) << status;
    // The editor keeps running frames while the bot plays.
    const auto start = std::chrono::steady_clock::now();
    // The deadline is 240 seconds of real time, not of game time. Each turn runs a quarter second
    // of editor frames and reads the status again; the loop ends once the in-progress text is
    // gone. On a timeout the last text is still the in-progress one, so the three checks below
    // fail and print it.
    std::string line;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(240)) {
        Play("wait 0.25\n");
        line = game::MapEditor::mInstance->m_StatusText->text();
        if (line.find("验证中") == std::string::npos) break;
    }
    EXPECT_NE(line.find("胜率"), std::string::npos) << line;
    EXPECT_NE(line.find("平均星"), std::string::npos) << line;
    EXPECT_NE(line.find("平均步数"), std::string::npos) << line;
    game::MapProver::sLevelCheckProgram.clear();
}

// An error reported for the level counts as an answer and gives a line of its own. An empty level
// list, a value of the wrong type, text that isn't JSON and empty text give no line.
TEST(MapProverTest, SummaryOfTheCheckersAnswer) {
    struct Case {
        const char* json;
        const char* expected;  // nullptr: not an answer
    };
    // In the first case 0.6667 is shown as 67%, 2.5 with two decimals as 2.50, and 14.25 with one
    // decimal as 14.2: the value is an exact tie, and it goes to the even digit.
    const Case cases[] = {
        {R"({"levels":[{"level":12,"winRate":0.6667,"meanStars":2.5,"meanShots":14.25}]})",
         "验证 (3 局): 胜率 67%  平均星 2.50  平均步数 14.2"},
        {R"({"levels":[{"level":12,"error":"the map of level 12 holds no ball"}]})",
         "验证失败: the map of level 12 holds no ball"},
        {R"({"levels":[]})", nullptr},
        {R"({"levels":[{"winRate":"high"}]})", nullptr},
        {"not json", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto line = game::MapProver::Summary(c.json);
        if (c.expected)
            EXPECT_EQ(line.value_or("<none>"), c.expected);
        else
            EXPECT_FALSE(line);
    }
}

// The editor runs here as a separate process, so what it did can be judged only by its exit
// status, its report and the map file it leaves.
TEST(EditorProgramTest, HeadlessScriptWritesTheReport) {
    const fs::path dir = fs::temp_directory_path() / ("ov-editor-cli-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "maps");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the editor is started.
    std::ofstream(dir / "maps" / "3.bytes") << game::MapFile::Write(
        {0, 0, 0}, {{game::EBallType::Color, game::EColorType::Red, 0, 0, 0},
                    {game::EBallType::Color, game::EColorType::Rand, 0, 1, 0}});
    std::ofstream(dir / "script.txt") << "key ctrl+o\ntype 3\nkey enter\n# grow and save\nkey l\nkey ctrl+s\nkey l\n";
    const std::string cmd = std::string(OV_EDITOR_BINARY) + " --headless --maps-dir " + (dir / "maps").string() +
                            " --data-dir " + (dir / "data").string() + " --script " + (dir / "script.txt").string() +
                            " --report " + (dir / "report.json").string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Parsing with exceptions off turns a missing or malformed report into a value that is no
    // object, which the next check catches.
    const auto j = nlohmann::json::parse(Slurp(dir / "report.json"), nullptr, false);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["mapName"], "3");
    EXPECT_EQ(j["dirty"], true);
    // The first ring: the four free corners of layer 0, corners on layer 1 past the two given ones and
    // layer 0's six sides (14 balls, saved); the second adds 18 more.
    EXPECT_EQ(j["ballCount"], 32);
    // One undo step for each of the two rings; the save between them neither adds a step nor
    // clears the history.
    EXPECT_EQ(j["undoDepth"], 2);
    EXPECT_EQ(j["lastError"], "");
    EXPECT_NE(j["colorCount"].get<std::string>().find("当前颜色数量: 1"), std::string::npos);
    // The file holds 2 + 12 balls while the report counts 32, since the second ring came after
    // ctrl+s. That is also why the report says dirty.
    EXPECT_EQ(game::MapFile::Parse(Slurp(dir / "maps" / "3.bytes")).balls.size(), 14u);

    // A bad script is refused before anything runs.
    std::ofstream(dir / "bad.txt") << "key ctrl+o\nclick here\n";
    const std::string bad = std::string(OV_EDITOR_BINARY) + " --headless --script " + (dir / "bad.txt").string() +
                            " > /dev/null 2>&1";
    // std::system returns a wait status, from which the exit code has to be extracted before it
    // can be compared with 2.
    EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 2);
    fs::remove_all(dir);
}
