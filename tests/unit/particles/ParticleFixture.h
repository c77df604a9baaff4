#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/particles/ParticleSystem.h"

// A headless loop with an empty resource root, so that templates fall back to the built-in dot.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::Resources::SetRoot(std::string(OV_BINARY_DIR) + "/particles-test-no-resources");
    }
    void TearDown() override { engine::Engine::Shutdown(); }

    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }
    // A one-shot system that emits nothing by itself; tests switch on what they look at.
    static engine::ParticleSystem* MakeSystem(const std::function<void(engine::ParticleSystem&)>& configure,
                                              const std::string& name = "ps", engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->main.duration = 1.0f;
        ps->main.looping = false;
        ps->main.startLifetime = 100.0f;
        ps->main.startSpeed = 0.0f;
        ps->main.startSize = 0.2f;
        ps->emission.rateOverTime = 0.0f;
        ps->shape.type = engine::ParticleShapeType::Point;
        configure(*ps);
        return ps;
    }
};
