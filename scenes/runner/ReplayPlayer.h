#pragma once
#include <optional>
#include <string>

#include "scenes/runner/Replay.h"
#include "scenes/runner/ScenarioReport.h"

// Plays a recorded level again: the level starts from the recorded state, each frame takes the
// recorded length and input (live input is ignored; closing the window still quits), and the run ends
// where the recording ended, with the report of the same tallies.
class ReplayPlayer {
public:
    // Before the scenes boot, into a store of its own: the player's values as the level began.
    static void RestorePrefs(const Replay& replay);
    // After the scenes booted. `paced`: frames take their recorded time (a window), else as fast as
    // they go. Nullopt (reason in `error`) when the level cannot be played.
    static std::optional<ScenarioReport> Play(const Replay& replay, bool paced, std::string& error);
};
