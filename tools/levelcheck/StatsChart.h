#pragma once
#include <string>
#include <vector>

#include "LevelStats.h"

namespace levelcheck {

// A PNG chart of a check, levels along the bottom: above, each level's win rate as a bar (left axis,
// percent) and its mean stars as a dot (right axis, 0 to 3); below, its mean shots as a bar. Over more
// than one route, each of the three is also drawn as a step a route, the curve a player feels.
class StatsChart {
public:
    // False, with the reason in `error`, when the picture cannot be written.
    static bool Write(const std::string& path, const std::vector<LevelStats>& levels, int seeds, std::string& error);
    // Releases Cairo's and Fontconfig's process-wide font caches (at exit, so that leak checks see
    // only real leaks). Drawing again afterwards loads them anew.
    static void ReleaseFontCaches();
};

}  // namespace levelcheck
