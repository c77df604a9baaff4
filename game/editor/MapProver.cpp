/*
 * Runs the level checker on a map in a child process, so the caller is not blocked, and reports
 * one line of text. Start writes the map into a fresh scratch folder and launches the checker,
 * which is told to put its JSON answer beside it. The caller then repeats Poll until it yields a
 * line, which Summary builds from that answer. The folder lasts as long as the run.
 */
#include "game/editor/MapProver.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/ChildProcess.h"

namespace game {

namespace fs = std::filesystem;

MapProver::MapProver() : mProcess(std::make_unique<engine::ChildProcess>()) {}

// The child goes first, because it works in the folder that Cleanup removes.
MapProver::~MapProver() {
    mProcess->Kill();
    Cleanup();
}

void MapProver::Cleanup() {
    if (mScratch.empty()) return;
    std::error_code ec;
    fs::remove_all(mScratch, ec);
    mScratch.clear();
}

bool MapProver::Start(const std::string& mapText, uint16_t level, const std::string& resourceRoot, std::string& why) {
    if (mRunning) {
        why = "the bot is still playing";
        return false;
    }
    if (sLevelCheckProgram.empty()) {
        why = "no level checker";
        return false;
    }
    Cleanup();
    std::error_code ec;
    std::string tmpl = (fs::temp_directory_path(ec) / "orbvortex-prove-XXXXXX").string();
    // mkdtemp replaces the X's in tmpl itself, so tmpl names the real folder afterwards.
    if (ec || !::mkdtemp(tmpl.data())) {
        why = "no scratch folder";
        return false;
    }
    mScratch = tmpl;
    const fs::path map = mScratch / "map.bytes";
    // The temporary stream closes when the condition ends, so the file is complete on disk before
    // the child starts.
    if (!(std::ofstream(map, std::ios::binary) << mapText)) {
        why = "cannot write the map for the bot";
        Cleanup();
        return false;
    }
    std::vector<std::string> args{sLevelCheckProgram, "--levels", std::to_string(level), "--seeds",
                                  std::to_string(kSeeds), "--jobs", std::to_string(kSeeds), "--quiet",
                                  "--map-file", map.string(), "--json", (mScratch / "answer.json").string()};
    if (!resourceRoot.empty()) {
        args.push_back("--resources");
        args.push_back(resourceRoot);
    }
    if (!mProcess->Start(args, why)) {
        Cleanup();
        return false;
    }
    mRunning = true;
    return true;
}

std::optional<std::string> MapProver::Poll() {
    if (!mRunning) return std::nullopt;
    const auto state = mProcess->Poll();
    if (state == engine::ChildProcess::State::Running) return std::nullopt;
    // Cleared before the answer is read: a run is reported once, and Start is allowed again even
    // if it failed.
    mRunning = false;
    std::ifstream in(mScratch / "answer.json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    Cleanup();
    if (auto line = Summary(ss.str())) return line;
    return std::string("验证失败: the level checker gave no answer");
}

std::optional<std::string> MapProver::Summary(const std::string& json) {
    // Parsing without exceptions: missing or broken text gives a value that is no object, so the
    // result is nothing.
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object() || !j.contains("levels") || !j["levels"].is_array() || j["levels"].empty()) return std::nullopt;
    const auto& level = j["levels"][0];
    if (!level.is_object()) return std::nullopt;
    if (level.contains("error") && level["error"].is_string())
        return "验证失败: " + level["error"].get<std::string>();
    // -1 marks a missing or non-numeric field, which the check below rejects.
    auto number = [&](const char* key) {
        return level.contains(key) && level[key].is_number() ? level[key].get<double>() : -1.0;
    };
    const double win = number("winRate"), stars = number("meanStars"), shots = number("meanShots");
    if (win < 0 || stars < 0 || shots < 0) return std::nullopt;
    char line[160];
    // winRate is a fraction: 0.667 is shown as 67%.
    std::snprintf(line, sizeof line, "验证 (%d 局): 胜率 %.0f%%  平均星 %.2f  平均步数 %.1f", kSeeds, win * 100, stars,
                  shots);
    return std::string(line);
}

}  // namespace game
