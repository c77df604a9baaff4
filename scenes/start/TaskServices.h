#pragma once

namespace engine {
class GameObject;
}

namespace scenes {

// The run-long managers of tasks and outside services on the global objects root: tasks, the
// delayed-action scheduler, network time and the daily reminders.
class TaskServices {
public:
    static void AddTo(engine::GameObject* root);
};

}  // namespace scenes
