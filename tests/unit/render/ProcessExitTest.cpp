// A process that ends without shutting the engine down (a tool's exit, a fuzzer's time limit) must
// not tear its live objects down after the registries they leave are gone.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

TEST(ProcessExitDeathTest, ObjectsStillAliveAtExitAreLeftAlone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            engine::Engine::Init({.headless = true});
            engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
            engine::GameObject::Create("Ball")->AddComponent<engine::SpriteRenderer>();
            engine::Engine::Step(1.0f / 60.0f);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
