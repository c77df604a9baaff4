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
#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/StaticDataMgr.h"
#include "game/data/StringMgr.h"
#include "game/flow/GlobalData.h"

namespace ovtest {

// A headless world for one test with a fresh player: the packaged resources, a private data folder
// holding the preference store, empty tables, the English strings and the global data at their
// defaults. Fixtures add what their managers need on top.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::InputSystem::Init(false);
        engine::Resources::SetRoot(OV_RESOURCE_DIR);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        mDir = std::filesystem::temp_directory_path() /
               ("ov-" + std::string(test->test_suite_name()) + "-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        engine::DataDir::SetOverride(mDir);
        engine::PlayerPrefs::Open(mDir / "prefs.sqlite");
        StaticData::StaticDataMgr::mInstance().Clear();
        StaticData::StringMgr::mInitialized = true;
        StaticData::StringMgr::mLanguage = StaticData::StringMgr::ELanguage::English;
        game::GlobalData::ResetToDefaults();
    }
    void TearDown() override {
        engine::Engine::Shutdown();
        engine::PlayerPrefs::Close();
        engine::DataDir::SetOverride({});
        std::filesystem::remove_all(mDir);
        StaticData::StaticDataMgr::mInstance().Clear();
        StaticData::StringMgr::mLanguage = StaticData::StringMgr::ELanguage::English;
        game::GlobalData::ResetToDefaults();
    }

    // The root of the global objects, kept across scene loads.
    static engine::GameObject* CreateKeptRoot() {
        engine::GameObject* root = engine::GameObject::Create("GlobalObjs");
        engine::Object::DontDestroyOnLoad(root);
        return root;
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::Step(1.0f / 60.0f);
    }
    static void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }

    // A row of the string table; without a Chinese text the English one serves both.
    static void AddString(uint16_t id, const std::string& english, const std::string& chinese = "") {
        StaticData::StringsData row;
        row.mID = id;
        row.mRefName = "s" + std::to_string(id);
        row.mStrings[0] = english;
        row.mStrings[1] = chinese.empty() ? english : chinese;
        StaticData::StaticDataMgr::mInstance().mStringsDataMap.Add(row);
    }

    std::filesystem::path mDir;
};

}  // namespace ovtest
