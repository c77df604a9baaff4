#pragma once
#include "game/data/BaseDataObject.h"

#include <array>
#include <cstdint>
#include <string>

namespace StaticData {

// One level, keyed by level number ("Level.bytes").
class LevelData : public BaseDataObject {
public:
    std::array<float, 3> mStarBallCntRatio{};  // star thresholds as fractions of the burstable balls
    std::string mMapName;                      // background template under "SceneBg"
    float mRotateSpeedRatio = 0;
    int32_t mShootBallCount = 0;               // length of the shooter queue
    int32_t mBallColorCount = 0;               // size of the colour list
    int32_t mAddBallCount = 0;                 // punishment balls when the queue runs out

    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& visit) {
        visit("mID", self.mID);
        visit("mStarBallCntRatio", self.mStarBallCntRatio);
        visit("mMapName", self.mMapName);
        visit("mRotateSpeedRatio", self.mRotateSpeedRatio);
        visit("mShootBallCount", self.mShootBallCount);
        visit("mBallColorCount", self.mBallColorCount);
        visit("mAddBallCount", self.mAddBallCount);
    }

    void ReadFromStream(BinaryReader& reader) override;
    void WriteToStream(BinaryWriter& writer) const override;
};

}  // namespace StaticData
