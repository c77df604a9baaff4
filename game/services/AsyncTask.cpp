/*
 * Start puts the component on an object of its own and Run launches the thread, which leaves its
 * result in taskInfo under the lock. Update polls for that result, joins the thread and calls the
 * callback on the frame loop. OnDestroy raises the cancel flag and joins, so the thread has ended
 * before the members it uses go away.
 */
#include "game/services/AsyncTask.h"

#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

namespace {
// Per thread, so a worker sees the flag of its own task and other threads see null.
thread_local const std::atomic<bool>* tCancel = nullptr;
}  // namespace

const std::atomic<bool>* AsyncTask::CancelFlag() { return tCancel; }

AsyncTask* AsyncTask::Start(std::any inData, Work task, Callback onFinishedCallback) {
    engine::GameObject* go = engine::GameObject::Create("AsyncTask");
    // A scene change must not cut the hand-over short.
    engine::Object::DontDestroyOnLoad(go);
    auto* async = go->AddComponent<AsyncTask>();
    async->Run(std::move(inData), std::move(task), std::move(onFinishedCallback));
    return async;
}

void AsyncTask::Run(std::any inData, Work task, Callback callback) {
    onFinishedCallback = std::move(callback);
    mWorker = std::thread([this, in = std::move(inData), work = std::move(task)] {
        tCancel = &mCancel;
        // Stays empty when the work throws or is null; the task still counts as done and the
        // callback gets the empty value.
        std::any out;
        try {
            if (work) out = work(in);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("AsyncTask:") + e.what());
        } catch (...) {
            engine::Log::Error("AsyncTask:the work failed");
        }
        std::lock_guard guard(taskInfo.lock);
        taskInfo.outData = std::move(out);
        taskInfo.done = true;
    });
}

bool AsyncTask::IsDone() {
    std::lock_guard guard(taskInfo.lock);
    return taskInfo.done;
}

void AsyncTask::Update() {
    if (mDelivered || !IsDone()) return;
    mDelivered = true;
    if (mWorker.joinable()) mWorker.join();
    if (onFinishedCallback) onFinishedCallback(taskInfo.outData);
    engine::Object::Destroy(gameObject());
}

void AsyncTask::OnDestroy() {
    mCancel = true;
    if (mWorker.joinable()) mWorker.join();
}

}  // namespace game
