#pragma once
#include <cstdint>
#include <vector>

namespace game {

// One item a task pays out.
struct TaskAward {
    uint16_t mItemID = 0;
    int mItemCount = 0;
};

// The argument of "TaskAwardItem".
using TaskAwardList = std::vector<TaskAward>;

}  // namespace game
