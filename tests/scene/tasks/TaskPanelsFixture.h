#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/data/StaticDataMgr.h"
#include "game/data/StringMgr.h"
#include "game/flow/EventMgr.h"
#include "game/flow/GlobalData.h"
#include "game/items/ItemMgr.h"
#include "game/tasks/TaskMgr.h"
#include "game/ui/SpriteButton.h"

namespace taskpanels {

inline engine::DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *engine::DateTime::FromCivil(y, mo, d, h, mi, s, engine::DateTimeKind::Local);
}

// The packaged tables and art, a private store, the global managers (event bus, items, tasks) on
// a root kept across loads and an overlay canvas for the panels; the clock at 17 December 10:00.
class TaskPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::InputSystem::Init(false);
        engine::Screen::SetSize(640, 960);
        engine::Resources::SetRoot(OV_RESOURCE_DIR);
        mDir = std::filesystem::temp_directory_path() /
               ("ov-taskpanels-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        engine::DataDir::SetOverride(mDir);
        engine::PlayerPrefs::Open(mDir / "prefs.sqlite");
        engine::LocalNotifications::Reset();
        game::GlobalData::ResetToDefaults();
        game::GlobalData::sSerialNumber = "123456";
        game::SpriteButton::curHotControlState = 0;
        auto& tables = StaticData::StaticDataMgr::mInstance();
        tables.Clear();
        ASSERT_TRUE(tables.LoadData());
        StaticData::StringMgr::mInitialized = true;
        StaticData::StringMgr::mLanguage = StaticData::StringMgr::ELanguage::English;
        engine::Clock::FixLocal(At(2026, 12, 17, 10), 0);

        mRoot = engine::GameObject::Create("GlobalObjs");
        engine::Object::DontDestroyOnLoad(mRoot);
        mRoot->AddComponent<game::EventMgr>();
        mItems = mRoot->AddComponent<game::ItemMgr>();
        mItems->m_ItemSprites = game::ItemMgr::DefaultItemSprites();
        mTasks = mRoot->AddComponent<game::TaskMgr>();
        if (!engine::EventSystem::current()) engine::UI::CreateEventSystem();
        mCanvas = engine::UI::CreateCanvas("MenuCanvas")->transform();
        StepSeconds(0.2f);
    }
    void TearDown() override {
        engine::Engine::Shutdown();
        engine::RenderSystem::Shutdown();
        engine::PlayerPrefs::Close();
        engine::Clock::Release();
        engine::LocalNotifications::Reset();
        engine::DataDir::SetOverride({});
        std::filesystem::remove_all(mDir);
        StaticData::StaticDataMgr::mInstance().Clear();
        game::GlobalData::ResetToDefaults();
        StaticData::StringMgr::mLanguage = StaticData::StringMgr::ELanguage::English;
        game::SpriteButton::curHotControlState = 0;
    }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::Step(1.0f / 60.0f);
    }
    static void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }

    // A picture of the screen as it is now, kept in the build tree.
    static std::string Shot(const std::string& name) {
        std::filesystem::path dir = std::filesystem::path(OV_BINARY_DIR) / "task-panels";
        std::filesystem::create_directories(dir);
        std::string path = (dir / (name + ".png")).string();
        engine::RenderSystem::RenderFrame();
        EXPECT_TRUE(engine::RenderSystem::Screenshot(path)) << path;
        return path;
    }

    std::filesystem::path mDir;
    engine::GameObject* mRoot = nullptr;
    game::ItemMgr* mItems = nullptr;
    game::TaskMgr* mTasks = nullptr;
    engine::Transform* mCanvas = nullptr;
};

}  // namespace taskpanels
