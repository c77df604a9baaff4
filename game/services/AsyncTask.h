#pragma once
#include <any>
#include <atomic>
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
    // For the work, on its worker thread: the flag that is set when the task's object goes, so a
    // long wait (a network request) can end early instead of holding up the exit. Null elsewhere.
    static const std::atomic<bool>* CancelFlag();
    void Run(std::any inData, Work task, Callback onFinishedCallback);
    bool IsDone();

    void Update() override;
    void OnDestroy() override;

private:
    TaskInfo taskInfo;
    Callback onFinishedCallback;
    std::thread mWorker;
    std::atomic<bool> mCancel{false};
    bool mDelivered = false;
};

}  // namespace game
