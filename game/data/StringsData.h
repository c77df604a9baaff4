#pragma once
#include "game/data/BaseDataObject.h"

#include <array>
#include <optional>
#include <string>

namespace StaticData {

// One localised text ("Strings.bytes"), indexed by language: 0 English, 1 simplified Chinese,
// 2 traditional Chinese. A language the file leaves out is absent, not empty.
class StringsData : public BaseDataObject {
public:
    std::string mRefName;
    std::array<std::optional<std::string>, 3> mStrings{};

    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& visit) {
        visit("mID", self.mID);
        visit("mRefName", self.mRefName);
        visit("mStrings", self.mStrings);
    }

    void ReadFromStream(BinaryReader& reader) override;
    void WriteToStream(BinaryWriter& writer) const override;
};

}  // namespace StaticData
