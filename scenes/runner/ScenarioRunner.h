#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "scenes/runner/ScenarioReport.h"
#include "scenes/runner/ScenarioScript.h"

struct ScenarioOptions {
    uint16_t level = 1;  // 0: start at "Start" like the game, and let the script find its way
    std::string mapFile;  // a map to play instead of the level's own
    ScenarioScript script;
    int64_t maxFrames = 0;  // 0: a generous default
    // After the script, each time play takes a shot: the world point to shoot at, or nullopt to stop.
    // Tools that play by themselves (the level checker) set it.
    std::function<std::optional<engine::Vec2>()> shotPolicy;
    // Continue a loss by spin whenever that is offered, as a player with spin items would.
    bool continueOnLoss = false;
};

// Plays one level in the real game scene, or the game from its start, feeding the script's pointer
// actions, and reports the outcome. Expects the engine started headless and the scenes registered and booted.
class ScenarioRunner {
public:
    static constexpr int64_t kDefaultMaxFrames = 60 * 60 * 15;
    // Fails (nullopt, reason in `error`) when the level or its map cannot be played.
    static std::optional<ScenarioReport> Run(const ScenarioOptions& options, std::string& error);

    // True while the play state would take a shot now.
    static bool AcceptsShot();
};
