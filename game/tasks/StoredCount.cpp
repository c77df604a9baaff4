/*
 * Reads and steps counts that saturate: negative values become the int maximum, and the maximum
 * stays put.
 */
#include "game/tasks/StoredCount.h"

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace game {

int StoredCount::Read(std::string_view key) {
    const int value = engine::PlayerPrefs::GetInt(key, 0);
    if (value >= 0) return value;
    engine::Log::Warning("StoredCount: negative value " + std::to_string(value) + " under " + std::string(key) +
                         ", read as used up");
    return std::numeric_limits<int>::max();
}

int StoredCount::Increment(int count) {
    if (count < 0) return std::numeric_limits<int>::max();
    // Tested before adding, since signed overflow is undefined: 4 becomes 5, the maximum stays.
    return count == std::numeric_limits<int>::max() ? count : count + 1;
}

}  // namespace game
