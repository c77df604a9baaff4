/*
 * Reads and writes a guide record by handing its members to the reader or writer in VisitFields
 * order, so both directions share one layout.
 */
#include "game/data/GuideData.h"

#include "game/data/BinaryReader.h"
#include "game/data/BinaryWriter.h"

namespace StaticData {

void GuideData::ReadFromStream(BinaryReader& reader) {
    VisitFields(*this, [&](const char*, auto& field) { reader.Read(field); });
}

void GuideData::WriteToStream(BinaryWriter& writer) const {
    VisitFields(*this, [&](const char*, const auto& field) { writer.Write(field); });
}

}  // namespace StaticData
