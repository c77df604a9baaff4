#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

// A headless loop on a 640×960 screen with the input phase hooked. Tests build their own canvases.
class UITest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::InputSystem::Init(false);
        engine::Screen::SetSize(640, 960);
    }
    void TearDown() override {
        engine::Engine::Shutdown();
        engine::RenderSystem::Shutdown();
        engine::Screen::SetSize(640, 960);
    }

    static void Frame() { engine::Engine::Step(kFrame); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Pointer actions, each taking effect in the next frame's input phase.
    static void Press(float x, float y) {
        engine::Input::InjectPointerDown(x, y);
        Frame();
    }
    static void Move(float x, float y) {
        engine::Input::InjectPointerMove(x, y);
        Frame();
    }
    static void Release(float x, float y) {
        engine::Input::InjectPointerUp(x, y);
        Frame();
    }
    static void Click(float x, float y) {
        Press(x, y);
        Release(x, y);
    }

    static engine::Camera* MakeCamera(engine::Vec3 pos = {0, 0, -10}, float size = 4.8f) {
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(pos);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->SetOrthographicSize(size);
        return cam;
    }

    // A plain white box of the given size at an anchored position (centred anchors and pivot).
    static engine::Image* Box(const std::string& name, engine::Transform* parent, engine::Vec2 pos,
                              engine::Vec2 size) {
        engine::Image* img = engine::UI::CreateImage(name, parent);
        img->rectTransform()->SetSizeDelta(size);
        img->rectTransform()->SetAnchoredPosition(pos);
        return img;
    }

    // Name of the topmost UI object under a screen point, or "" for none.
    static std::string TopAt(float x, float y) {
        auto hits = engine::EventSystem::RaycastAll({x, y});
        return hits.empty() ? std::string() : hits.front().gameObject->name();
    }
};

inline void ExpectNear(engine::Vec3 a, engine::Vec3 b, const char* what, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}
