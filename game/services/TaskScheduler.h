#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// Runs actions after a delay, on the frame loop. Lives on a global object.
class TaskScheduler : public engine::Behaviour {
public:
    struct Entry {
        std::function<void()> mAction;
        float mTimeLeft = 0;
        bool mUseFixedTime = false;
    };

    static inline TaskScheduler* mInstance = nullptr;
    std::vector<Entry> mTaskList;

    static void Schedule(std::function<void()> action, float time, bool useFixedTime = false);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace game
