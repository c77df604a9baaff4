/*
 * Gives tests an engine they drive by hand: time moves when Frames or Seconds steps it, and Tap
 * turns a world point into pointer input. SetUp starts the engine before input, audio and the
 * camera object, and TearDown shuts it down again. ScreenOf and MakeSprite share one scale, 100
 * pixels to a world unit.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

// A headless loop with input, silent audio and a main camera over the 640×960 reference screen
// (6.4 × 9.6 world units around the origin).
class DisplayTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::InputSystem::Init(false);
        engine::AudioSystem::Init(true);
        engine::Screen::SetSize(640, 960);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        engine::Engine::Shutdown();
        // The size is static, so a test that changed it would otherwise pass it on to the next
        // one.
        engine::Screen::SetSize(640, 960);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(kFrame);
    }
    // Rounds to the nearest frame, so 0.3 s is 18 frames even if the division gives 17.9999.
    static void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // A sprite of w × h world units.
    static std::shared_ptr<engine::Sprite> MakeSprite(float w = 1, float h = 1, std::string name = "sprite") {
        auto sprite = engine::Sprite::Create(engine::Texture::Create(static_cast<int>(w * 100), static_cast<int>(h * 100)));
        sprite->SetName(std::move(name));
        return sprite;
    }
    static engine::SpriteRenderer* SpriteObject(const std::string& name, engine::Vec3 pos, float w = 1, float h = 1) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(MakeSprite(w, h));
        return r;
    }
    // World point → screen pixels on the reference screen.
    static engine::Vec2 ScreenOf(engine::Vec3 world) {
        // Holds only for the camera and screen size from SetUp. z is dropped and y grows upwards,
        // so (1, 2) becomes (420, 680).
        return {320.0f + world.x * 100.0f, 480.0f + world.y * 100.0f};
    }
    // Press and release get a frame each, so the game can see the pointer held down in between.
    static void Tap(engine::Vec3 world) {
        engine::Vec2 s = ScreenOf(world);
        engine::Input::InjectPointerDown(s.x, s.y);
        Frames(1);
        engine::Input::InjectPointerUp(s.x, s.y);
        Frames(1);
    }
};
