#pragma once
#include "game/data/BaseDataObject.h"

#include <array>
#include <cstdint>
#include <string>

namespace StaticData {

// One page of a task; the first row of a task also defines the task ("TaskStep.bytes").
class TaskStepData : public BaseDataObject {
public:
    std::string mTaskName;
    std::string mTriggerEventName;
    std::string mTriggerEventParam;
    std::string mPageName;
    uint16_t mDispText = 0;  // string id of the page text
    std::string mDisplayImage;
    int32_t mTimeLimit = 0;  // whole minutes; below 1: no limit
    std::string mFinishEventName;
    std::string mFinishEventParam;
    std::string mProgressType;
    std::array<uint16_t, 2> mAwardItemID{};
    std::array<int32_t, 2> mAwardItemCount{};

    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& visit) {
        visit("mID", self.mID);
        visit("mTaskName", self.mTaskName);
        visit("mTriggerEventName", self.mTriggerEventName);
        visit("mTriggerEventParam", self.mTriggerEventParam);
        visit("mPageName", self.mPageName);
        visit("mDispText", self.mDispText);
        visit("mDisplayImage", self.mDisplayImage);
        visit("mTimeLimit", self.mTimeLimit);
        visit("mFinishEventName", self.mFinishEventName);
        visit("mFinishEventParam", self.mFinishEventParam);
        visit("mProgressType", self.mProgressType);
        visit("mAwardItemID", self.mAwardItemID);
        visit("mAwardItemCount", self.mAwardItemCount);
    }

    void ReadFromStream(BinaryReader& reader) override;
    void WriteToStream(BinaryWriter& writer) const override;

    // Name, events, page, text id and limit joined by single spaces (the loader's check line).
    std::string ToString() const;
};

}  // namespace StaticData
