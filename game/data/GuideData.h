#pragma once
#include "game/data/BaseDataObject.h"

#include <string>

namespace StaticData {

// A tutorial text shown by name ("Guide.bytes").
class GuideData : public BaseDataObject {
public:
    std::string mGuideName;
    std::string mNextGuideName;  // empty: no follow-up guide
    uint16_t mDesc = 0;          // string id of the text
    bool mShowOnlyOnce = false;

    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& visit) {
        visit("mID", self.mID);
        visit("mGuideName", self.mGuideName);
        visit("mNextGuideName", self.mNextGuideName);
        visit("mDesc", self.mDesc);
        visit("mShowOnlyOnce", self.mShowOnlyOnce);
    }

    void ReadFromStream(BinaryReader& reader) override;
    void WriteToStream(BinaryWriter& writer) const override;
};

}  // namespace StaticData
