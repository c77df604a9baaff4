/*
 * Covers the two ways work reaches the frame loop: actions scheduled with a delay, and a
 * background task that hands its result back. Scheduled actions are advanced by stepping frames
 * alone. The task runs on its own thread, so its tests also sleep or wait on real time and share
 * only an atomic flag with the worker.
 */
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "../tasks/TasksFixture.h"
#include "engine/core/Log.h"
#include "game/services/AsyncTask.h"
#include "game/services/TaskScheduler.h"

namespace {

using game::TaskScheduler;

class TaskSchedulerTest : public taskstest::TasksTest {};

TEST_F(TaskSchedulerTest, WithoutASchedulerTheActionIsDroppedWithAnError) {
    engine::LogCapture log;
    bool ran = false;
    TaskScheduler::Schedule([&] { ran = true; }, 0);
    Step(2);
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(TaskSchedulerTest, RunsInOrderOfTimeAndSurvivesAFailingAction) {
    mRoot->AddComponent<TaskScheduler>();
    std::vector<int> order;
    // Shares its due time with the action that adds 3, so the expected 2 before 3 also shows that
    // equal times keep the order of scheduling.
    TaskScheduler::Schedule([&] { order.push_back(2); }, 0.5f);
    // Due in the same frame as the next action and queued ahead of it, so a throw that escaped
    // would keep 1 from running.
    TaskScheduler::Schedule([&] { throw std::runtime_error("boom"); }, 0);
    TaskScheduler::Schedule([&] { order.push_back(1); }, 0);
    TaskScheduler::Schedule([&] {
        order.push_back(3);
        TaskScheduler::Schedule([&] { order.push_back(4); }, 0);
    }, 0.5f);
    engine::LogCapture log;
    Step();
    EXPECT_EQ(order, std::vector<int>({1})) << "a delay of 0 runs in the next frame";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
    for (int i = 0; i < 60 && order.size() < 3; ++i) Step();
    EXPECT_EQ(order, std::vector<int>({1, 2, 3}));
    Step();
    EXPECT_EQ(order, std::vector<int>({1, 2, 3, 4})) << "scheduled from an action: the frame after";
}

TEST_F(TaskSchedulerTest, AsyncTaskHandsItsResultToTheFrameLoop) {
    int result = 0;
    // The work gets 20 and returns 21 on the worker. The second function runs in a frame step, so
    // a plain int is enough for the result.
    game::AsyncTask::Start(20, [](const std::any& in) -> std::any { return std::any_cast<int>(in) + 1; },
                           [&](const std::any& out) { result = std::any_cast<int>(out); });
    for (int i = 0; i < 500 && result == 0; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(result, 21);
    // The task's object is destroyed in the frame loop too, so it gets one more step to disappear.
    Step();
    EXPECT_EQ(engine::GameObject::Find("AsyncTask"), nullptr) << "its object goes after the hand-over";
}

TEST_F(TaskSchedulerTest, AsyncTaskTellsItsWorkToStopWhenItsObjectGoes) {
    // Written by the worker and read by the test, hence atomic.
    std::atomic<bool> toldToStop{false};
    game::AsyncTask* task = game::AsyncTask::Start(
        {},
        [&](const std::any&) -> std::any {
            // A wait that only the task's end cuts short (at most five seconds).
            const std::atomic<bool>* cancel = game::AsyncTask::CancelFlag();
            for (int i = 0; i < 5000 && cancel && !*cancel; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            toldToStop = cancel && *cancel;
            return {};
        },
        [](const std::any&) {});
    Step();
    engine::Object::Destroy(task->gameObject());
    Step();
    // Read right after the step with no wait, so destroying the task must also wait for its worker
    // to end. The work refers to this local variable and may not outlive the test.
    EXPECT_TRUE(toldToStop);
    EXPECT_EQ(game::AsyncTask::CancelFlag(), nullptr) << "only the worker has one";
}

}  // namespace
