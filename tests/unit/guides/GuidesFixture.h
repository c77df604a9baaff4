#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/StaticDataMgr.h"
#include "game/data/StringMgr.h"
#include "game/flow/GlobalData.h"

namespace guidestest {

// A headless world with a private preference store, empty tables and the English strings.
class GuidesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::InputSystem::Init(false);
        engine::Resources::SetRoot(OV_RESOURCE_DIR);
        mDir = std::filesystem::temp_directory_path() /
               ("ov-guides-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        engine::PlayerPrefs::Open(mDir / "prefs.sqlite");
        StaticData::StaticDataMgr::mInstance().Clear();
        StaticData::StringMgr::mInitialized = true;
        StaticData::StringMgr::mLanguage = StaticData::StringMgr::ELanguage::English;
        game::GlobalData::ResetToDefaults();
    }
    void TearDown() override {
        engine::Engine::Shutdown();
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(mDir);
        StaticData::StaticDataMgr::mInstance().Clear();
        game::GlobalData::ResetToDefaults();
    }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::Step(1.0f / 60.0f);
    }
    static void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }

    static void AddString(uint16_t id, const std::string& english) {
        StaticData::StringsData row;
        row.mID = id;
        row.mRefName = "s" + std::to_string(id);
        row.mStrings[0] = english;
        StaticData::StaticDataMgr::mInstance().mStringsDataMap.Add(row);
    }

    std::filesystem::path mDir;
};

}  // namespace guidestest
