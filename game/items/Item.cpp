/*
 * Holds one item's runtime state and starts its effect from the static record, which is found by
 * id on each call. An item must be given its id through InitItem first; using it sets the
 * cool-down and then acts on the game scene according to the item type.
 */
#include "game/items/Item.h"

#include "engine/core/Log.h"
#include "game/data/StaticDataMgr.h"
#include "game/flow/GS_Game.h"
#include "game/shooting/Shooter.h"

namespace game {

using StaticData::GlobalDefine;

void Item::InitItem(uint16_t itemID) {
    mItemID = itemID;
    engine::Log::Info("SetProtoData");
    (void)mProtoData();
    engine::Log::Info("EndSetProtoData");
    mItemCnt = 0;
    mCDLeft = 0;
    mItemEffectTime = 0;
}

const StaticData::ItemData* Item::mProtoData() const {
    return StaticData::StaticDataMgr::mInstance().mItemDataMap.Find(mItemID);
}

void Item::OnUseItemBegin() {
    const StaticData::ItemData* proto = mProtoData();
    // Without a record neither cool-down nor effect starts.
    if (!proto) return;
    mCDLeft = proto->mCDTime;
    switch (proto->mItemType) {
        case GlobalDefine::EItemFunctionType::RotateCenter:
            mItemEffectTime = 0;
            if (GS_Game::mInstance) GS_Game::mInstance->SpinWheel();
            break;
        case GlobalDefine::EItemFunctionType::AimingLine:
            mItemEffectTime = 0;
            if (GS_Game::mInstance) Shooter::SetShootingLineReflection(true);
            break;
    }
}

}  // namespace game
