#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Http.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/StaticDataMgr.h"
#include "game/data/StringMgr.h"
#include "game/flow/EventMgr.h"
#include "game/flow/GlobalData.h"
#include "game/items/ItemMgr.h"

namespace taskstest {

inline engine::DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *engine::DateTime::FromCivil(y, mo, d, h, mi, s, engine::DateTimeKind::Local);
}

// A headless world with a private preference store and data folder, empty tables, the English
// strings, the device clock fixed (UTC+0 unless a test says otherwise) and the item manager on a
// root kept across scene loads.
class TasksTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::InputSystem::Init(false);
        engine::Resources::SetRoot(OV_RESOURCE_DIR);
        mDir = std::filesystem::temp_directory_path() /
               ("ov-tasks-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        engine::DataDir::SetOverride(mDir);
        engine::PlayerPrefs::Open(mDir / "prefs.sqlite");
        engine::LocalNotifications::Reset();
        StaticData::StaticDataMgr::mInstance().Clear();
        StaticData::StringMgr::mInitialized = true;
        StaticData::StringMgr::mLanguage = StaticData::StringMgr::ELanguage::English;
        game::GlobalData::ResetToDefaults();
        SetClock(At(2026, 12, 17, 10, 0, 0));
        mRoot = engine::GameObject::Create("GlobalObjs");
        engine::Object::DontDestroyOnLoad(mRoot);
        mRoot->AddComponent<game::EventMgr>();
        mItems = mRoot->AddComponent<game::ItemMgr>();
        Step();
    }
    void TearDown() override {
        engine::Engine::Shutdown();
        engine::PlayerPrefs::Close();
        engine::Clock::Release();
        engine::Http::SetOffline(false);
        engine::LocalNotifications::Reset();
        engine::DataDir::SetOverride({});
        std::filesystem::remove_all(mDir);
        StaticData::StaticDataMgr::mInstance().Clear();
        game::GlobalData::ResetToDefaults();
    }

    static void SetClock(const engine::DateTime& local, int utcOffsetSeconds = 0) {
        engine::Clock::FixLocal(local, utcOffsetSeconds);
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::Step(1.0f / 60.0f);
    }
    static void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }

    static void AddString(uint16_t id, const std::string& english, const std::string& chinese = "") {
        StaticData::StringsData row;
        row.mID = id;
        row.mRefName = "s" + std::to_string(id);
        row.mStrings[0] = english;
        row.mStrings[1] = chinese.empty() ? english : chinese;
        StaticData::StaticDataMgr::mInstance().mStringsDataMap.Add(row);
    }

    std::filesystem::path mDir;
    engine::GameObject* mRoot = nullptr;
    game::ItemMgr* mItems = nullptr;
};

}  // namespace taskstest
