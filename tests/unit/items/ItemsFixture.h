#pragma once
#include "game/flow/EventMgr.h"
#include "game/flow/GS_Game.h"
#include "game/items/ItemMgr.h"
#include "tests/support/WorldTest.h"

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

// A fresh player's headless world with a known item table: the spin (2 uses per level, 3 s
// cool-down) and the laser (1 use, no cool-down).
class ItemsTest : public ovtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto& tables = StaticData::StaticDataMgr::mInstance();
        tables.mItemDataMap.Add(ItemRow(1, GlobalDefine::EItemFunctionType::RotateCenter, 2, 3.0f));
        tables.mItemDataMap.Add(ItemRow(2, GlobalDefine::EItemFunctionType::AimingLine, 1, 0.0f));
        game::EventMgr::AddEventHandler("ItemCountChanged", game::EventHandler::Make(static_cast<const void*>(this),
                                                     [this](const game::EventParam&) { ++mCountEvents; }));
    }

    // The manager on a root kept across scene loads, started (so it has loaded "ItemData").
    game::ItemMgr* StartItemMgr() {
        auto* mgr = CreateKeptRoot()->AddComponent<game::ItemMgr>();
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
    int mCountEvents = 0;
};

}  // namespace itemstest
