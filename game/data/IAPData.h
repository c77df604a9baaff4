/*
 * Defines a product record whose VisitFields lists the stored members once; reading and writing
 * both walk that list, so it fixes the binary layout.
 */
#pragma once
#include "game/data/BaseDataObject.h"

#include "game/data/GlobalDefine.h"

#include <cstdint>
#include <string>

namespace StaticData {

// An in-app product ("IAP.bytes"); loaded for completeness, not read by the game.
class IAPData : public BaseDataObject {
public:
    std::string mRefName;
    GlobalDefine::EChannel mChanel = GlobalDefine::EChannel::AppStore;
    float mPrice = 0;
    std::string mIAPID;
    GlobalDefine::EIAPFunction mIAPFunction = GlobalDefine::EIAPFunction::BuyItem;
    uint16_t mParamID = 0;     // item granted
    int32_t mParamCount = 0;   // how many
    bool mRemoveAd = false;

    // Reordering these calls changes the file format. mID stays first because the table loader
    // reports it when a later field of the record fails. Self is deduced as const or non-const, so
    // the same list serves both directions.
    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& visit) {
        visit("mID", self.mID);
        visit("mRefName", self.mRefName);
        visit("mChanel", self.mChanel);
        visit("mPrice", self.mPrice);
        visit("mIAPID", self.mIAPID);
        visit("mIAPFunction", self.mIAPFunction);
        visit("mParamID", self.mParamID);
        visit("mParamCount", self.mParamCount);
        visit("mRemoveAd", self.mRemoveAd);
    }

    void ReadFromStream(BinaryReader& reader) override;
    void WriteToStream(BinaryWriter& writer) const override;
};

}  // namespace StaticData
