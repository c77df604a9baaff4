// Recorded plays through the program itself: a recording replays headless to the very report of the
// play, and a replay that does not fit this game, or is no replay at all, is refused with a reason.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/PlayerPrefs.h"
#include "scenes/runner/Replay.h"
#include "scenes/runner/ReplayRecorder.h"

namespace fs = std::filesystem;

namespace {

fs::path TempDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("ov-replay-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Outcome {
    int exitCode;
    std::string errors;
};

// The game, headless; what it said on stderr comes back.
Outcome Game(const std::string& args, const fs::path& dir) {
    const fs::path err = dir / "stderr.txt";
    const std::string cmd = std::string(OV_GAME_BINARY) + " --headless " + args + " >/dev/null 2>" + err.string();
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(err)};
}

std::string Repeat(const std::string& line, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += line + "\n";
    return s;
}

// The recorded report inside a replay, as the program wrote it.
std::string RecordedReport(const fs::path& replay) {
    const auto j = nlohmann::ordered_json::parse(Slurp(replay));
    return j.at("report").dump(2) + "\n";
}

// Records one scripted play of `level` (0: from the start screen) into dir/rec.json.
fs::path Record(const fs::path& dir, int level, const std::string& script) {
    std::ofstream(dir / "script.txt") << script;
    fs::create_directories(dir / "data");
    const std::string levelArg = level > 0 ? "--level " + std::to_string(level) + " " : "";
    const Outcome run = Game(levelArg + "--seed 5 --data-dir " + (dir / "data").string() + " --script " +
                             (dir / "script.txt").string() + " --record " + (dir / "rec.json").string() + " --report " +
                             (dir / "played.json").string(),
                         dir);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    return dir / "rec.json";
}

}  // namespace

TEST(ReplayProgram, ARecordedPlayReplaysToTheSameReport) {
    struct Case {
        const char* name;
        int level;
        std::string script;
        const char* result;
    } cases[] = {
        {"win", 1, Repeat("shoot 0 3", 10), "\"result\": \"Win\""},
        {"loss", 31, Repeat("shoot -2 2", 15), "\"result\": \"Lose\""},
        // Through the menus (a new player closes the daily award and the tasks on the map first): the level
        // starts under the curtain, with the menu's clocks and random numbers.
        {"menus", 0,
         "wait 5\ntap StartBtn\nwait 3\ntap AwardPage/Panel/CloseBtn\nwait 2\ntap TaskMenu/Panel/CloseBtn\nwait 2\n"
         "tap Route_1/Level_1\nwait 2\n" +
             Repeat("shoot 0 3", 10),
         "\"result\": \"Win\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = TempDir(c.name);
        const fs::path replay = Record(dir, c.level, c.script);
        ASSERT_TRUE(fs::exists(replay));
        const std::string recorded = RecordedReport(replay);
        EXPECT_NE(recorded.find(c.result), std::string::npos) << recorded;
        if (c.level > 0) {
            EXPECT_EQ(recorded, Slurp(dir / "played.json")) << "the recording covers the whole play";
        }

        // --replay and --script both play it; neither touches the player's data folder.
        for (const char* option : {"--replay", "--script"}) {
            const fs::path out = dir / "replayed.json";
            fs::remove(out);
            const Outcome run = Game(std::string(option) + " " + replay.string() + " --report " + out.string(), dir);
            EXPECT_EQ(run.exitCode, 0) << option << ": " << run.errors;
            EXPECT_EQ(Slurp(out), recorded) << option;
        }
        fs::remove_all(dir);
    }
}

TEST(ReplayProgram, AReplayThatDoesNotFitIsRefused) {
    const fs::path dir = TempDir("refused");
    const fs::path replay = Record(dir, 1, Repeat("shoot 0 3", 10));
    const std::string text = Slurp(replay);
    auto edited = [&](const char* field, const nlohmann::ordered_json& value) {
        auto j = nlohmann::ordered_json::parse(text);
        j[field] = value;
        return j.dump();
    };
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"another map", edited("mapHash", "0123456789abcdef"), "is not the one the replay was recorded on"},
        {"another build", edited("build", "0.1+1+0000000000000000"), "was recorded with build 0.1+1+0000000000000000"},
        {"another level", edited("level", 65000), "has no map"},
        {"cut short", text.substr(0, text.size() / 2), "not valid JSON"},
        {"garbled", std::string(text).replace(text.size() / 3, 40, std::string(40, '#')), "not valid JSON"},
        {"no replay", "{\"result\": \"Win\"}", "not an Orb Vortex replay"},
        {"a later version", edited("version", 2), "format version 2; this game reads version 1"},
        {"an event past the end", edited("events", nlohmann::json::parse(R"([{"f": 5000, "t": "focus"}])")),
         "names no recorded frame"},
        {"a huge screen", edited("size", nlohmann::json::array({100000, 960})), "damaged"},
        {"a frame of an hour", edited("frames", nlohmann::json::array({3600.0})), "frame time"},
        {"nested deep", std::string(5000, '[') + std::string(5000, ']'), "nested too deeply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / "bad.json", std::ios::binary | std::ios::trunc) << c.text;
        const Outcome run = Game("--replay " + (dir / "bad.json").string(), dir);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    }
    // Too large to be one: refused before it is read (the file is sparse, it takes no room).
    const fs::path huge = dir / "huge.json";
    std::ofstream(huge) << text;
    fs::resize_file(huge, Replay::kMaxFileBytes + 1);
    for (const char* option : {"--replay", "--script"}) {
        const Outcome run = Game(std::string(option) + " " + huge.string(), dir);
        EXPECT_EQ(run.exitCode, 2) << option;
        EXPECT_NE(run.errors.find("larger than"), std::string::npos) << option << ": " << run.errors;
    }
    fs::remove_all(dir);
}

// With "keep replays" on, each level goes into the data folder, which keeps the newest twenty.
TEST(ReplayProgram, KeptReplaysAreTheNewestTwenty) {
    const fs::path dir = TempDir("kept");
    const fs::path data = dir / "data";
    const fs::path kept = data / "replays";
    fs::create_directories(kept);
    for (int i = 0; i < 20; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "20200101-0000%02d-000-level1.json", i);
        std::ofstream(kept / name) << "{}";
    }
    engine::PlayerPrefs::Open(data / engine::PlayerPrefs::kFileName);
    ReplayRecorder::SetKeepReplays(true);
    engine::PlayerPrefs::Close();

    std::ofstream(dir / "script.txt") << Repeat("shoot 0 3", 10);
    const Outcome run = Game("--level 1 --data-dir " + data.string() + " --script " + (dir / "script.txt").string(), dir);
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kept)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), ReplayRecorder::kKeptReplays);
    EXPECT_EQ(files.front().filename(), "20200101-000001-000-level1.json") << "the oldest went";
    EXPECT_NE(files.back().filename().string().find("-level1.json"), std::string::npos);
    const Outcome replayed = Game("--replay " + files.back().string(), dir);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.errors;
    fs::remove_all(dir);
}
