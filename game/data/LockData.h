#pragma once
#include "game/data/BaseDataObject.h"

#include "game/data/GlobalDefine.h"

#include <cstdint>

namespace StaticData {

// A star-count lock on a level or an item ("Lock.bytes").
class LockData : public BaseDataObject {
public:
    int32_t mNeedStarCount = 0;
    GlobalDefine::ELockType mLockType = GlobalDefine::ELockType::Level;
    int32_t mLockParam1 = 0;  // Level: the level it guards; Item: the item id
    int32_t mLockParam2 = 0;

    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& visit) {
        visit("mID", self.mID);
        visit("mNeedStarCount", self.mNeedStarCount);
        visit("mLockType", self.mLockType);
        visit("mLockParam1", self.mLockParam1);
        visit("mLockParam2", self.mLockParam2);
    }

    void ReadFromStream(BinaryReader& reader) override;
    void WriteToStream(BinaryWriter& writer) const override;
};

}  // namespace StaticData
