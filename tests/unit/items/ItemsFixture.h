#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/StaticDataMgr.h"
#include "game/flow/EventMgr.h"
#include "game/flow/GS_Game.h"
#include "game/items/ItemMgr.h"

namespace itemstest {

using StaticData::GlobalDefine;

inline StaticData::ItemData ItemRow(uint16_t id, GlobalDefine::EItemFunctionType type, int maxPerLevel, float cd) {
    StaticData::ItemData row;
    row.mID = id;
    row.mItemType = type;
    row.mMaxUseCntPerLevel = maxPerLevel;
    row.mCDTime = cd;
    return row;
}

// A headless world with a private preference store and a known item table: the spin (2 uses per
// level, 3 s cool-down) and the laser (1 use, no cool-down).
class ItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        mDir = std::filesystem::temp_directory_path() /
               ("ov-items-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        engine::PlayerPrefs::Open(mDir / "prefs.sqlite");
        auto& tables = StaticData::StaticDataMgr::mInstance();
        tables.Clear();
        tables.mItemDataMap.Add(ItemRow(1, GlobalDefine::EItemFunctionType::RotateCenter, 2, 3.0f));
        tables.mItemDataMap.Add(ItemRow(2, GlobalDefine::EItemFunctionType::AimingLine, 1, 0.0f));
        game::EventMgr::AddEventHandler("ItemCountChanged", game::EventHandler::Make(static_cast<const void*>(this),
                                                     [this](const game::EventParam&) { ++mCountEvents; }));
    }
    void TearDown() override {
        engine::Engine::Shutdown();
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(mDir);
        StaticData::StaticDataMgr::mInstance().Clear();
    }

    // The manager on a root kept across scene loads, started (so it has loaded "ItemData").
    game::ItemMgr* StartItemMgr() {
        engine::GameObject* root = engine::GameObject::Create("GlobalObjs");
        engine::Object::DontDestroyOnLoad(root);
        auto* mgr = root->AddComponent<game::ItemMgr>();
        Step();
        return mgr;
    }
    // A play state, so that items may be used.
    game::GS_Game* StartPlay() {
        engine::GameObject* go = engine::GameObject::Create("Game");
        auto* play = go->AddComponent<game::GS_Game>();
        Step();
        return play;
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::Step(1.0f / 60.0f);
    }
    static void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    std::filesystem::path mDir;
    int mCountEvents = 0;
};

}  // namespace itemstest
