/*
 * Sets up the world the ad tests share. SetUp loads two item rows, installs the scripted mediation
 * service, adds the item manager to the kept root, and only then lets a test create an ads manager
 * through AddAdsManager. Ad results come back through mFake, and their effects are read from the
 * item counts and the collected event arguments. The mediation instance and the time scale are
 * global, so TearDown resets both.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "FakeAdMediation.h"
#include "engine/core/Time.h"
#include "game/flow/EventMgr.h"
#include "game/items/ItemMgr.h"
#include "game/services/AdMediation.h"
#include "game/services/AdsManager.h"
#include "tests/support/WorldTest.h"

namespace adstest {

// A fresh player's headless world with the item manager on the kept root, the real item records'
// types, and a scripted mediation service. "IapSuccess" arguments are collected.
class AdsTest : public ovtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (auto [id, type] : {std::pair{uint16_t{1}, StaticData::GlobalDefine::EItemFunctionType::RotateCenter},
                                std::pair{uint16_t{2}, StaticData::GlobalDefine::EItemFunctionType::AimingLine}}) {
            StaticData::ItemData row;
            row.mID = id;
            row.mItemType = type;
            row.mMaxUseCntPerLevel = 1;
            StaticData::StaticDataMgr::mInstance().mItemDataMap.Add(row);
        }
        mFake = std::make_shared<FakeAdMediation>();
        // Must be in place before a test calls AddAdsManager, because enabling the manager talks
        // to the service at once.
        game::AdMediation::SetInstance(mFake);

        mRoot = CreateKeptRoot();
        mItems = mRoot->AddComponent<game::ItemMgr>();
        Step();
        game::EventMgr::AddEventHandler("IapSuccess",
                                        game::EventHandler::Make(static_cast<const void*>(this), [this](const game::EventParam& p) {
                                            // The pointer form of any_cast gives null for another
                                            // type, so a wrong argument is recorded as a visible
                                            // marker instead of throwing.
                                            const std::string* s = std::any_cast<std::string>(&p);
                                            mIapSuccess.push_back(s ? *s : "<not text>");
                                        }));
    }
    void TearDown() override {
        WorldTest::TearDown();
        // Ads stop the game by setting the global scale to 0, and a test may end in that state.
        engine::Time::SetTimeScale(1);
        game::AdMediation::SetInstance(nullptr);
    }

    game::AdsManager* AddAdsManager(const char* name = "AdsManager") {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* ads = go->AddComponent<game::AdsManager>();
        return ads;
    }
    std::shared_ptr<FakeAdMediation> mFake;
    engine::GameObject* mRoot = nullptr;
    game::ItemMgr* mItems = nullptr;
    std::vector<std::string> mIapSuccess;
};

}  // namespace adstest
