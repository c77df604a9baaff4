#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

// Each test starts from an empty world with a headless loop.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Init({.headless = true}); }
    void TearDown() override { engine::Engine::Shutdown(); }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }
};
