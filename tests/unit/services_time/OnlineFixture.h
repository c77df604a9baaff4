#pragma once
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/platform/Reachability.h"
#include "tests/unit/tasks/TasksFixture.h"

namespace timetest {

// The tasks' world with the network said to be reachable; a test that needs a server runs one on
// 127.0.0.1.
class OnlineTest : public taskstest::TasksTest {
protected:
    void SetUp() override {
        TasksTest::SetUp();
        engine::Reachability::SetOverride(true);
    }
    void TearDown() override {
        engine::Reachability::SetOverride(std::nullopt);
        TasksTest::TearDown();
    }
    // A service component on an object of its own, set up by `configure` before it is enabled.
    template <typename T, typename Configure>
    static T* Enable(const char* name, Configure&& configure) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        auto* service = go->AddComponent<T>();
        configure(*service);
        go->SetActive(true);
        return service;
    }
};

}  // namespace timetest
