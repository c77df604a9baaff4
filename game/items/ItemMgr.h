#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/items/Item.h"

namespace engine {
class Sprite;
}

namespace game {

// The icons of one item kind.
struct ItemSpriteData {
    uint16_t m_ItemID = 0;
    std::shared_ptr<engine::Sprite> m_SmallIcon;
    std::shared_ptr<engine::Sprite> m_BigIcon;
};

// Keeps the player's item counts ("ItemData" in the preference store), decides whether an item may
// be used now (play running, count, cool-down, uses this level) and starts its effect. Lives on the
// global objects root for the whole run.
class ItemMgr : public engine::Behaviour {
public:
    static constexpr uint16_t SpinItemID = 1;
    static constexpr uint16_t LaserItemID = 2;
    static constexpr const char* kPrefsKey = "ItemData";
    static constexpr const char* kItemCountChanged = "ItemCountChanged";

    static inline ItemMgr* mInstance = nullptr;

    // Owned items in the order they were first added; items are never removed. Items are added
    // through AddItem, which keeps the lookup by id.
    std::vector<Item> mItemDataMap;
    // Scene-editor value.
    std::vector<ItemSpriteData> m_ItemSprites;

    // Creates the item when absent, adds count (a negative count takes away, never below 0), saves
    // and fires "ItemCountChanged".
    void AddItem(uint16_t itemID, int count);
    // Takes count away, stopping at 0; fires "ItemCountChanged" even for an absent item. No save.
    void ReduceItemCnt(int itemID, int count);
    bool UseItem(uint16_t itemID);
    bool CanUseItem(uint16_t itemID) const;
    // Uses this level have reached the per-level limit; false for an item without record.
    bool IsItemUseLimit(uint16_t itemID) const;
    // True as well when no play runs or the item or its record is missing.
    bool IsItemUseCountCurLevelReachedLimitation(uint16_t itemID) const;
    float GetItemCD(int itemID) const;
    int GetItemCnt(int itemID) const;

    void LoadItemData();
    void SaveItemData();
    // The stored text of the counts: "1,3|2,0".
    std::string ItemDataText() const;
    // The (id, count) entries of a stored text, in order. Empty pieces are passed over; a malformed
    // entry (no comma, not a number, an id beyond 16 bits, a negative count) is skipped with a warning.
    static std::vector<std::pair<uint16_t, int>> ParseItemDataText(std::string_view text);

    // Every item's uses in the current level back to 0 (each load of the play scene).
    void ResetUseCountCurLevel();

    Item* FindItem(int itemID);
    const Item* FindItem(int itemID) const;

    static std::shared_ptr<engine::Sprite> GetItemBigIcon(uint16_t itemID);
    static std::shared_ptr<engine::Sprite> GetItemSmallIcon(uint16_t itemID);
    // "Spin", "Laser", the type's name for another type (logged), empty without a record.
    static std::string GetItemNameForAnalyze(uint16_t itemID);

    // The icons of the spin and the laser from the packaged art, for the scene builders.
    static std::vector<ItemSpriteData> DefaultItemSprites();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static const ItemSpriteData* SpriteDataOf(uint16_t itemID);
    Item& GetOrInitItem(uint16_t itemID);

    std::unordered_map<int, size_t> mItemIndex;  // id -> position in mItemDataMap
    int mSceneLoadedListener = 0;
    bool mLoading = false;  // LoadItemData saves once at its end instead of once per entry
};

}  // namespace game
