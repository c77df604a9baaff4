#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FakeAdMediation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/StaticDataMgr.h"
#include "game/flow/EventMgr.h"
#include "game/items/ItemMgr.h"
#include "game/services/AdMediation.h"
#include "game/services/AdsManager.h"

namespace adstest {

// A headless world with the item manager on a kept root, a private store, the real item records'
// types, and a scripted mediation service. "IapSuccess" arguments are collected.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        mDir = std::filesystem::temp_directory_path() /
               ("ov-ads-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        engine::PlayerPrefs::Open(mDir / "prefs.sqlite");
        auto& tables = StaticData::StaticDataMgr::mInstance();
        tables.Clear();
        for (auto [id, type] : {std::pair{uint16_t{1}, StaticData::GlobalDefine::EItemFunctionType::RotateCenter},
                                std::pair{uint16_t{2}, StaticData::GlobalDefine::EItemFunctionType::AimingLine}}) {
            StaticData::ItemData row;
            row.mID = id;
            row.mItemType = type;
            row.mMaxUseCntPerLevel = 1;
            tables.mItemDataMap.Add(row);
        }
        mFake = std::make_shared<FakeAdMediation>();
        game::AdMediation::SetInstance(mFake);

        mRoot = engine::GameObject::Create("GlobalObjs");
        engine::Object::DontDestroyOnLoad(mRoot);
        mItems = mRoot->AddComponent<game::ItemMgr>();
        Step();
        game::EventMgr::AddEventHandler("IapSuccess",
                                        game::EventHandler::Make(static_cast<const void*>(this), [this](const game::EventParam& p) {
                                            const std::string* s = std::any_cast<std::string>(&p);
                                            mIapSuccess.push_back(s ? *s : "<not text>");
                                        }));
    }
    void TearDown() override {
        engine::Engine::Shutdown();
        engine::Time::SetTimeScale(1);
        game::AdMediation::SetInstance(nullptr);
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(mDir);
        StaticData::StaticDataMgr::mInstance().Clear();
    }

    game::AdsManager* AddAdsManager(const char* name = "AdsManager") {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* ads = go->AddComponent<game::AdsManager>();
        return ads;
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::Step(1.0f / 60.0f);
    }
    static void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    std::filesystem::path mDir;
    std::shared_ptr<FakeAdMediation> mFake;
    engine::GameObject* mRoot = nullptr;
    game::ItemMgr* mItems = nullptr;
    std::vector<std::string> mIapSuccess;
};

}  // namespace adstest
