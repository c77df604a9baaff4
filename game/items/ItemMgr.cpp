/*
 * Owns the player's items: their counts, cool-downs and uses per level, plus saving and loading of
 * the counts. Items sit in a list, with mItemIndex mapping an id to its position, and lookups by
 * id go through FindItem. Changes of count fire kItemCountChanged so that displays can read again.
 * A use runs from the CanUseItem check through the count change to the item's own effect and a
 * save, while Update runs the timers down. Start loads the stored text, replacing whatever the
 * list held.
 */
#include "game/items/ItemMgr.h"

#include <charconv>
#include <climits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "game/data/StaticDataMgr.h"
#include "game/flow/EventMgr.h"
#include "game/flow/GS_Game.h"
#include "game/services/UmengMgr.h"

namespace game {
namespace {

using StaticData::GlobalDefine;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// A whole decimal number that fits T, nothing else.
template <typename T>
bool ParseWhole(std::string_view text, T& out) {
    // from_chars skips no spaces, hence the trim. Both checks after it are needed: "70000" is out
    // of range for a 16-bit id, and "12x" parses as 12 but stops before the end.
    text = Trim(text);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

int SaturatingAdd(int a, int b) {
    // Summed in 64 bits so the addition cannot overflow; the result is held to 0..INT_MAX, so 2
    // plus -5 gives 0.
    long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < 0) return 0;
    return static_cast<int>(sum);
}

}  // namespace

// --- lifecycle -----------------------------------------------------------------------------------

void ItemMgr::Awake() { mInstance = this; }

void ItemMgr::Start() {
    mInstance = this;
    LoadItemData();
}

void ItemMgr::OnEnable() {
    mSceneLoadedListener = engine::SceneManager::AddSceneLoadedListener([this](const std::string& scene) {
        if (scene == "Game") ResetUseCountCurLevel();
    });
}

void ItemMgr::OnDisable() {
    // The listener captures this, so it must not stay registered once the manager is disabled or
    // destroyed; id 0 stands for none.
    if (mSceneLoadedListener) engine::SceneManager::RemoveListener(mSceneLoadedListener);
    mSceneLoadedListener = 0;
}

void ItemMgr::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

void ItemMgr::Update() {
    float dt = engine::Time::DeltaTime();
    for (Item& item : mItemDataMap) {
        if (item.mCDLeft > 0) {
            item.mCDLeft -= dt;
            if (item.mCDLeft < 0) item.mCDLeft = 0;
        }
        if (item.mItemEffectTime > 0) {
            item.mItemEffectTime -= dt;
            if (item.mItemEffectTime <= 0) item.mItemEffectTime = 0;
        }
    }
}

// --- counts --------------------------------------------------------------------------------------

Item* ItemMgr::FindItem(int itemID) { return const_cast<Item*>(std::as_const(*this).FindItem(itemID)); }

const Item* ItemMgr::FindItem(int itemID) const {
    auto it = mItemIndex.find(itemID);
    // An index entry past the end, or one leading to another item's record, counts as not found.
    if (it == mItemIndex.end() || it->second >= mItemDataMap.size()) return nullptr;
    const Item& item = mItemDataMap[it->second];
    return item.mItemID == itemID ? &item : nullptr;
}

Item& ItemMgr::GetOrInitItem(uint16_t itemID) {
    if (Item* item = FindItem(itemID)) return *item;
    // Read before the append: with two items held the size is 2, the position the third will take.
    mItemIndex[itemID] = mItemDataMap.size();
    Item& item = mItemDataMap.emplace_back();
    item.InitItem(itemID);
    return item;
}

void ItemMgr::AddItem(uint16_t itemID, int count) {
    Item& item = GetOrInitItem(itemID);
    item.mItemCnt = SaturatingAdd(item.mItemCnt, count);
    // During a load the save waits until all entries are in; otherwise each one would overwrite
    // the stored text with a partial list.
    if (!mLoading) SaveItemData();
    EventMgr::FireEvent(kItemCountChanged);
}

void ItemMgr::ReduceItemCnt(int itemID, int count) {
    if (Item* item = FindItem(itemID)) {
        // Reducing 3 by 5 leaves 0. A negative count adds instead, and INT_MIN, which has no
        // positive int counterpart, is treated as INT_MAX. Saving is left to the caller.
        if (item->mItemCnt < count)
            item->mItemCnt = 0;
        else
            item->mItemCnt = SaturatingAdd(item->mItemCnt, count == INT_MIN ? INT_MAX : -count);
    }
    EventMgr::FireEvent(kItemCountChanged);
}

float ItemMgr::GetItemCD(int itemID) const {
    const Item* item = FindItem(itemID);
    return item ? item->mCDLeft : 0.0f;
}

int ItemMgr::GetItemCnt(int itemID) const {
    const Item* item = FindItem(itemID);
    return item ? item->mItemCnt : 0;
}

void ItemMgr::ResetUseCountCurLevel() {
    for (Item& item : mItemDataMap) item.mItemUseCntCurLevel = 0;
}

// --- use -----------------------------------------------------------------------------------------

bool ItemMgr::CanUseItem(uint16_t itemID) const {
    if (!GS_Game::mInstance) return false;
    const Item* item = FindItem(itemID);
    if (!item) return false;
    const StaticData::ItemData* proto = item->mProtoData();
    if (!proto) return false;
    if (item->mItemCnt < 1) return false;
    if (item->mCDLeft > 0) return false;
    return item->mItemUseCntCurLevel < proto->mMaxUseCntPerLevel;
}

bool ItemMgr::IsItemUseLimit(uint16_t itemID) const {
    const Item* item = FindItem(itemID);
    const StaticData::ItemData* proto = item ? item->mProtoData() : nullptr;
    // An unknown item is not at its limit here, while IsItemUseCountCurLevelReachedLimitation
    // answers true for it and also outside a game.
    return proto && item->mItemUseCntCurLevel >= proto->mMaxUseCntPerLevel;
}

bool ItemMgr::IsItemUseCountCurLevelReachedLimitation(uint16_t itemID) const {
    if (!GS_Game::mInstance) return true;
    const Item* item = FindItem(itemID);
    const StaticData::ItemData* proto = item ? item->mProtoData() : nullptr;
    if (!proto) return true;
    return item->mItemUseCntCurLevel >= proto->mMaxUseCntPerLevel;
}

bool ItemMgr::UseItem(uint16_t itemID) {
    if (!CanUseItem(itemID)) return false;
    // CanUseItem has shown that the item exists. The use is counted before ReduceItemCnt fires its
    // event, so a listener asking CanUseItem gets the new answer.
    FindItem(itemID)->mItemUseCntCurLevel += 1;
    ReduceItemCnt(itemID, 1);
    // A listener of the count may have added items; look the item up again.
    if (Item* item = FindItem(itemID)) item->OnUseItemBegin();
    // ReduceItemCnt does not save, so the lowered count is stored here.
    SaveItemData();
    UmengMgr::Use(GetItemNameForAnalyze(itemID), 1, 0);
    return true;
}

// --- persistence ---------------------------------------------------------------------------------

std::string ItemMgr::ItemDataText() const {
    std::string text;
    // Only id and count are kept, as in "7,3|9,0"; timers and uses per level start at 0 after a
    // load.
    for (const Item& item : mItemDataMap) {
        if (!text.empty()) text += '|';
        text += std::to_string(item.mItemID);
        text += ',';
        text += std::to_string(item.mItemCnt);
    }
    return text;
}

void ItemMgr::SaveItemData() {
    engine::PlayerPrefs::SetString(kPrefsKey, ItemDataText());
    engine::PlayerPrefs::Save();
}

std::vector<std::pair<uint16_t, int>> ItemMgr::ParseItemDataText(std::string_view text) {
    std::vector<std::pair<uint16_t, int>> entries;
    while (true) {
        size_t bar = text.find('|');
        std::string_view piece = text.substr(0, bar);
        // Blank pieces, such as the one after a trailing '|', are passed over without a warning.
        if (!Trim(piece).empty()) {
            size_t comma = piece.find(',');
            uint16_t id = 0;
            int count = 0;
            // The count is all that follows the first comma, so "5,3,1" fails: "3,1" is not a
            // whole number.
            if (comma == std::string_view::npos || !ParseWhole(piece.substr(0, comma), id) ||
                !ParseWhole(piece.substr(comma + 1), count) || count < 0) {
                engine::Log::Warning("ItemMgr: skipped a bad entry in ItemData: \"" +
                                     std::string(piece.substr(0, 64)) + "\"");
            } else {
                entries.emplace_back(id, count);
            }
        }
        // Must come before the cut: npos + 1 wraps to 0, nothing would be removed and the loop
        // would never end.
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    return entries;
}

void ItemMgr::LoadItemData() {
    mItemDataMap.clear();
    // The index holds positions in the list, so the two are emptied together.
    mItemIndex.clear();
    const std::string stored = engine::PlayerPrefs::GetString(kPrefsKey, "");
    if (stored.empty()) {
        AddItem(SpinItemID, 1);
        AddItem(LaserItemID, 1);
        return;
    }
    // Entries are added in order but saved once at the end; a bad entry is skipped so that one
    // damaged piece does not cost the player the rest, and the clean text replaces the stored one.
    mLoading = true;
    // An id that occurs twice has its counts added: "5,2|5,3" gives 5.
    for (auto [id, count] : ParseItemDataText(stored)) AddItem(id, count);
    mLoading = false;
    SaveItemData();
}

// --- icons and names -----------------------------------------------------------------------------

const ItemSpriteData* ItemMgr::SpriteDataOf(uint16_t itemID) {
    if (!mInstance) return nullptr;
    for (const ItemSpriteData& data : mInstance->m_ItemSprites)
        if (data.m_ItemID == itemID) return &data;
    return nullptr;
}

std::shared_ptr<engine::Sprite> ItemMgr::GetItemBigIcon(uint16_t itemID) {
    const ItemSpriteData* data = SpriteDataOf(itemID);
    return data ? data->m_BigIcon : nullptr;
}

std::shared_ptr<engine::Sprite> ItemMgr::GetItemSmallIcon(uint16_t itemID) {
    const ItemSpriteData* data = SpriteDataOf(itemID);
    return data ? data->m_SmallIcon : nullptr;
}

std::string ItemMgr::GetItemNameForAnalyze(uint16_t itemID) {
    const StaticData::ItemData* proto = StaticData::StaticDataMgr::mInstance().mItemDataMap.Find(itemID);
    if (!proto) return {};
    switch (proto->mItemType) {
        case GlobalDefine::EItemFunctionType::RotateCenter: return "Spin";
        case GlobalDefine::EItemFunctionType::AimingLine: return "Laser";
    }
    // Reached only by an item type with no case above; the name then falls back to the type's own.
    engine::Log::Warning("Not set a type name for item " + std::to_string(itemID));
    return GlobalDefine::Name(proto->mItemType);
}

std::vector<ItemSpriteData> ItemMgr::DefaultItemSprites() {
    using engine::Resources;
    using engine::Sprite;
    return {
        {SpinItemID, Resources::Load<Sprite>("Items/Spin_Small"), Resources::Load<Sprite>("Items/Spin_Big")},
        {LaserItemID, Resources::Load<Sprite>("Items/Laser_Small"), Resources::Load<Sprite>("Items/Laser_Big")},
    };
}

}  // namespace game
