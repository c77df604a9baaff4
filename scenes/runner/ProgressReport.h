#pragma once
#include <string>

// The player's stored progress as JSON, for support and tests: the highest passed level, stars and
// score of every level played, the total stars, the item counts, every task (state and time left),
// the daily award streak and the reward wheel's counters. Reads the loaded progress store.
class ProgressReport {
public:
    static std::string ToJson();
};
