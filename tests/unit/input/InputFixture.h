/*
 * Lets input tests queue raw input and then advance the engine by hand, so a test decides exactly
 * which events land in the same frame. The engine is started before each test and shut down after
 * it.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"

// A headless loop with the input phase hooked, the default bindings and a 640×960 screen.
class InputTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::InputSystem::Init(false);
        engine::InputBindings::ResetToDefaults();
        engine::Screen::SetSize(640, 960);
    }
    void TearDown() override { engine::Engine::Shutdown(); }
    static void Frame() { engine::Engine::Step(kFrame); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static void Key(engine::KeyCode k, bool down) { engine::Input::InjectKey(k, down); }
    // Both edges are injected before any step, so press and release fall into one frame.
    static void Tap(engine::KeyCode k) {
        Key(k, true);
        Key(k, false);
    }
};
