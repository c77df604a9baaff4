#pragma once

namespace game {

// The amounts of one day of the daily award.
struct TaskAwardCount {
    int SpinItem = 0;
    int LaserItem = 0;
};

}  // namespace game
