#pragma once

namespace game {

// The class-wide values that belong to one run of the game. An engine restarted in the same process (the
// soak, the level checker's workers) starts a new run, so it starts from these values' defaults.
class RunState {
public:
    static void Reset();
};

}  // namespace game
