#pragma once
#include <string>
#include <vector>

#include "LevelStats.h"

namespace levelcheck {

// A PNG chart of a check: the win rate of each level as bars (left axis, percent) and its mean stars
// as a line (right axis, 0 to 3), levels along the bottom.
class StatsChart {
public:
    // False, with the reason in `error`, when the picture cannot be written.
    static bool Write(const std::string& path, const std::vector<LevelStats>& levels, int seeds, std::string& error);
    // Releases Cairo's and Fontconfig's process-wide font caches (at exit, so that leak checks see
    // only real leaks). Drawing again afterwards loads them anew.
    static void ReleaseFontCaches();
};

}  // namespace levelcheck
