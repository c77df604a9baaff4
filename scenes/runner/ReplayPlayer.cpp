/*
 * Plays a recorded level by feeding its stored frames back through the engine's own step.
 * RestorePrefs comes first; Play then opens the level, a scene listener applies the recorded start
 * state when the game scene loads, and a Present hook tallies the frames that follow. The
 * callbacks and the frame loop share `started` and `report`, which mark where the level begins and
 * where its result is fixed.
 */
#include "scenes/runner/ReplayPlayer.h"

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputTape.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/StaticDataMgr.h"
#include "scenes/SceneRegistry.h"
#include "scenes/runner/PlayTally.h"

using namespace engine;

namespace {
constexpr const char* kGameScene = "Game";
}

void ReplayPlayer::RestorePrefs(const Replay& replay) {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetAll(replay.prefs);
}

std::optional<ScenarioReport> ReplayPlayer::Play(const Replay& replay, bool paced, std::string& error) {
    const auto level = static_cast<uint16_t>(replay.level);
    if (!StaticData::StaticDataMgr::mInstance().mLevelDataMap.ContainsKey(level)) {
        error = "no level record for id " + std::to_string(level);
        return std::nullopt;
    }
    PlayTally tally;
    bool started = false;
    std::optional<ScenarioReport> report;
    // The recording ended when its level was left: so does the replay, with the report taken at the same point.
    const int loading = SceneManager::AddSceneLoadingListener([&](const std::string& from, const std::string& to) {
        // Once set, the report also stops the tally and the frame loop, so nothing after the
        // level's end changes it.
        if (started && !report && from == kGameScene) report = tally.Report();
        if (!started && to == kGameScene) {
            started = true;
            replay.ApplyStart();
        }
    });
    const int present = Engine::AddHook(Engine::Phase::Present, 1000, [&] {
        if (started && !report) tally.Observe();
    });

    SceneRegistry::OpenLevel(level);
    InputTape::Play(replay.frames, replay.input);
    using Clock = std::chrono::steady_clock;
    // Each deadline adds to the last one, not to the time of waking, so oversleeping does not pile
    // up.
    auto due = Clock::now();
    for (size_t i = 0; i < replay.frames.size() && !report && !Engine::IsQuitting(); ++i) {
        if (paced) {
            due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(replay.frames[i].delta));
            std::this_thread::sleep_until(due);
        }
        Engine::Step(replay.frames[i].delta);
    }
    // The recording may have ended with the level still open, so the tallies so far count.
    if (!report) report = tally.Report();

    InputTape::Stop();
    Engine::RemoveHook(present);
    SceneManager::RemoveListener(loading);
    engine::Clock::Release();
    if (!started) {
        error = "the level did not start";
        return std::nullopt;
    }
    return report;
}
