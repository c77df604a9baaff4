/*
 * Joins an item's name and description, both fetched through StringMgr by the references in its
 * static record, into one rich-text string for award dialogs.
 */
#include "game/items/ItemAwardText.h"

#include "game/data/StaticDataMgr.h"
#include "game/data/StringMgr.h"

namespace game {

std::string ItemAwardText::Of(uint16_t itemID) {
    const StaticData::ItemData* item = StaticData::StaticDataMgr::mInstance().mItemDataMap.Find(itemID);
    if (!item) return {};
    return "<size=30><color=yellow>" + StaticData::StringMgr::Get(item->mDispName) + "</color></size>\n" +
           StaticData::StringMgr::Get(item->mDesc);
}

}  // namespace game
