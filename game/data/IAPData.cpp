/*
 * Streams a product record both ways through VisitFields, which keeps the order of reads and
 * writes identical.
 */
#include "game/data/IAPData.h"

#include "game/data/BinaryReader.h"
#include "game/data/BinaryWriter.h"

namespace StaticData {

void IAPData::ReadFromStream(BinaryReader& reader) {
    VisitFields(*this, [&](const char*, auto& field) { reader.Read(field); });
}

void IAPData::WriteToStream(BinaryWriter& writer) const {
    VisitFields(*this, [&](const char*, const auto& field) { writer.Write(field); });
}

}  // namespace StaticData
