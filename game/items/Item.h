#pragma once
#include <cstdint>

#include "game/data/ItemData.h"

namespace game {

// One owned item kind: its count, cool-down, running effect and uses in the current level.
class Item {
public:
    uint16_t mItemID = 0;
    int mItemCnt = 0;  // never below 0
    float mCDLeft = 0;
    float mItemEffectTime = 0;
    int mItemUseCntCurLevel = 0;

    // Sets the id, takes the static record and zeroes count, cool-down and effect time.
    void InitItem(uint16_t itemID);

    // The item's static record, or null when the item table has none. Looked up on each call
    // rather than kept: the tables may be loaded after the item was created.
    const StaticData::ItemData* mProtoData() const;

    // Starts the effect: the cool-down, then the spin of the cluster or the laser line.
    void OnUseItemBegin();
    void OnUseItemEnd() {}
};

}  // namespace game
