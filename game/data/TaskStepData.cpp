/*
 * Streams a task step through VisitFields in both directions, so reading and writing share one
 * field order and cannot drift apart.
 */
#include "game/data/TaskStepData.h"

#include "game/data/BinaryReader.h"
#include "game/data/BinaryWriter.h"

namespace StaticData {

void TaskStepData::ReadFromStream(BinaryReader& reader) {
    VisitFields(*this, [&](const char*, auto& field) { reader.Read(field); });
}

void TaskStepData::WriteToStream(BinaryWriter& writer) const {
    VisitFields(*this, [&](const char*, const auto& field) { writer.Write(field); });
}

}  // namespace StaticData

namespace StaticData {

// Joins seven of the fields; the image, finish parameter, progress type and awards do not appear.
std::string TaskStepData::ToString() const {
    return mTaskName + " " + mTriggerEventName + " " + mTriggerEventParam + " " + mPageName + " " +
           std::to_string(mDispText) + " " + std::to_string(mTimeLimit) + " " + mFinishEventName;
}

}  // namespace StaticData
