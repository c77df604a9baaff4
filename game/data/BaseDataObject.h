#pragma once
#include <cstdint>

namespace StaticData {

class BinaryReader;
class BinaryWriter;

// One record of a data table. Each record type lists its fields once, in file order, in a
// VisitFields(self, visit) template that calls visit(name, field) per field; reading, writing and
// the authoring tool's text forms all walk that one list.
class BaseDataObject {
public:
    virtual ~BaseDataObject() = default;

    // Reads the fields, mID first. On a failed read the reader's status says why; the record is
    // then incomplete and must be dropped.
    virtual void ReadFromStream(BinaryReader& reader) = 0;
    virtual void WriteToStream(BinaryWriter& writer) const = 0;

    uint16_t mID = 0;

protected:
    BaseDataObject() = default;
    BaseDataObject(const BaseDataObject&) = default;
    BaseDataObject& operator=(const BaseDataObject&) = default;
};

}  // namespace StaticData
