/*
 * Gives render tests a headless engine and builders for the scene they draw. SetUp starts the
 * engine and TearDown clears what tests share through static state: engine, renderer, resource
 * cache and screen size. A test that draws starts the render device itself, adds a camera and
 * sprites through the helpers, then calls Frame to advance the engine one step.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

// A headless loop on a 640×960 screen; each test builds its own camera and device.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::Screen::SetSize(640, 960);
    }
    // Runs also for tests that never started the renderer, so its shutdown must cope with having
    // nothing to close. The screen size is put back because a test may have resized it.
    void TearDown() override {
        engine::Engine::Shutdown();
        engine::RenderSystem::Shutdown();
        engine::Resources::ClearCache();
        engine::Screen::SetSize(640, 960);
    }

    // The size is half the view's height: 4.8 shows 9.6 units, which on 960 pixels makes 100
    // pixels per unit.
    static engine::Camera* MakeCamera(engine::Vec3 pos = {0, 0, -10}, float size = 4.8f) {
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(pos);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->SetOrthographicSize(size);
        cam->SetBackgroundColor(engine::Color::Black());
        return cam;
    }

    // A texture of one colour, named so recorded draw calls can be told apart.
    static std::shared_ptr<engine::Texture> Solid(int w, int h, engine::Color c, const std::string& name) {
        auto t = engine::Texture::Create(w, h, name);
        t->Fill(c);
        return t;
    }

    static engine::SpriteRenderer* MakeSprite(const std::string& name, engine::Vec3 pos,
                                              std::shared_ptr<engine::Texture> tex) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite(engine::Sprite::Create(std::move(tex)));
        return sr;
    }

    static void Frame() { engine::Engine::Step(1.0f / 60.0f); }
};
