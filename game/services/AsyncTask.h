#pragma once
#include <any>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/Component.h"

namespace game {

// Runs one function on a worker thread and hands its result to a callback on the frame loop, then
// removes its object. The worker is joined before the object goes.
class AsyncTask : public engine::Behaviour {
public:
    using Work = std::function<std::any(const std::any&)>;
    using Callback = std::function<void(const std::any&)>;

    struct TaskInfo {
        std::any outData;
        bool done = false;
        std::mutex lock;
    };

    static AsyncTask* Start(std::any inData, Work task, Callback onFinishedCallback);
    void Run(std::any inData, Work task, Callback onFinishedCallback);
    bool IsDone();

    void Update() override;
    void OnDestroy() override;

private:
    TaskInfo taskInfo;
    Callback onFinishedCallback;
    std::thread mWorker;
    bool mDelivered = false;
};

}  // namespace game
