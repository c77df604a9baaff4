#pragma once
#include <cstdint>

namespace game {

// Outcome of the level being played.
enum class EGameResult : int32_t {
    NotYet = 0,
    Win = 1,
    Lose = 2,
};

}  // namespace game
