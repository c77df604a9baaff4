#pragma once
#include "game/data/BaseDataObject.h"

#include "game/data/GlobalDefine.h"

#include <cstdint>

namespace StaticData {

// An item kind ("Item.bytes"): what it does and how often it may be used.
class ItemData : public BaseDataObject {
public:
    uint16_t mDispName = 0;  // string id of the name
    uint16_t mDesc = 0;      // string id of the description
    GlobalDefine::EItemFunctionType mItemType = GlobalDefine::EItemFunctionType::RotateCenter;
    int32_t mMaxUseCntPerLevel = 0;
    float mCDTime = 0;       // cool-down after a use, seconds
    float mfParam1 = 0;

    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& visit) {
        visit("mID", self.mID);
        visit("mDispName", self.mDispName);
        visit("mDesc", self.mDesc);
        visit("mItemType", self.mItemType);
        visit("mMaxUseCntPerLevel", self.mMaxUseCntPerLevel);
        visit("mCDTime", self.mCDTime);
        visit("mfParam1", self.mfParam1);
    }

    void ReadFromStream(BinaryReader& reader) override;
    void WriteToStream(BinaryWriter& writer) const override;
};

}  // namespace StaticData
