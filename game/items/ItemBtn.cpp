/*
 * Shows one item's state on a button and turns a tap into a use, a shop visit or a tip. Count and
 * lock events, enabling and taps lead to RefreshLock or RefreshCount, which read the state afresh
 * from sIsUnlocked and ItemMgr; the button keeps only the last lock answer. Update does work only
 * while the cool-down text is visible, a state that a successful use starts. Create builds the
 * whole widget in code and fills in fields that a scene would otherwise supply.
 */
#include "game/items/ItemBtn.h"

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/items/ItemMgr.h"
#include "game/items/ShopMgr.h"
#include "game/items/UseItemTip.h"
#include "game/services/AdMediation.h"
#include "game/ui/DebugMode.h"

namespace game {
namespace {

// Item ids are 16-bit; a button set up with anything else names no item.
bool ValidId(int id) { return id >= 0 && id <= UINT16_MAX; }

}  // namespace

void ItemBtn::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick().AddListener(this, [this] { OnItemBtnClick(); });
}

void ItemBtn::Start() {
    mItemBtnImage = GetComponent<engine::Image>();
    ShowCDText(false);
    RefreshLock();
}

// The lock is read again whenever the button is shown and whenever a lock changes: the locks are
// computed a moment after the program starts, possibly after this button first asked.
void ItemBtn::RefreshLock() {
    // Tested first because calling an empty std::function throws.
    mIsItemUnlocked = sIsUnlocked && sIsUnlocked(m_LockID);
    RefreshCount();
}

void ItemBtn::OnEnable() {
    EventMgr::AddEventHandler(ItemMgr::kItemCountChanged, EventHandler::Make(this, &ItemBtn::OnItemCountChanged));
    EventMgr::AddEventHandler(kLockStateChanged, EventHandler::Make(this, &ItemBtn::OnLockStateChanged));
    // mItemBtnImage is filled in Start, so an enable before that skips the refresh and Start does
    // it instead.
    if (mItemBtnImage) RefreshLock();
}

// Mirrors OnEnable: a handler added there needs its removal here with the same event and method.
void ItemBtn::OnDisable() {
    EventMgr::RemoveEventHandler(ItemMgr::kItemCountChanged, EventHandler::Make(this, &ItemBtn::OnItemCountChanged));
    EventMgr::RemoveEventHandler(kLockStateChanged, EventHandler::Make(this, &ItemBtn::OnLockStateChanged));
}

void ItemBtn::OnLockStateChanged(const EventParam& /*param*/) { RefreshLock(); }

void ItemBtn::OnItemCountChanged(const EventParam& /*param*/) { RefreshCount(); }

bool ItemBtn::CanUse() const {
    // The range check comes before the cast, which would wrap: id 65537 would otherwise be asked
    // about as item 1.
    return ItemMgr::mInstance && ValidId(m_ItemID) && ItemMgr::mInstance->CanUseItem(static_cast<uint16_t>(m_ItemID));
}

void ItemBtn::Tint(engine::Color color) const {
    if (mItemBtnImage) mItemBtnImage->SetColor(color);
}

void ItemBtn::ShowCDText(bool show) const {
    if (m_CDText) m_CDText->gameObject()->SetActive(show);
}

bool ItemBtn::CDTextShown() const { return m_CDText && m_CDText->gameObject()->activeSelf(); }

void ItemBtn::ShowTip(const std::string& strRef) const {
    if (m_ItemTip) m_ItemTip->Show(strRef);
}

void ItemBtn::RefreshCount() {
    const int count = ItemMgr::mInstance ? ItemMgr::mInstance->GetItemCnt(m_ItemID) : 0;
    if (mCountText) mCountText->SetText(std::to_string(count));
    // A locked item shows no count: it cannot be had yet.
    if (m_CountBadge) m_CountBadge->SetActive(mIsItemUnlocked);
    if (!mIsItemUnlocked) {
        Tint(kGrey);
        return;
    }
    Tint(CanUse() ? kUsable : kGrey);
    if (m_WatchAdImage) m_WatchAdImage->SetActive(count == 0 && AdMediation::Instance().IsRewardVideoAvailable());
}

void ItemBtn::Update() {
    // The visible text doubles as the flag that a cool-down is being followed: a successful tap
    // shows it, and it is hidden here when the time reaches 0.
    if (!CDTextShown()) return;
    const float cd = ItemMgr::mInstance ? ItemMgr::mInstance->GetItemCD(m_ItemID) : 0.0f;
    if (cd > 0) {
        Tint(kGrey);
        // The cast drops the fraction: 3.8 seconds left reads "3", and the last second reads "0".
        m_CDText->SetText(std::to_string(static_cast<int>(cd)));
    } else {
        ShowCDText(false);
        RefreshCount();
    }
    // Has the last word on the tint for this frame: an item cooling down stays grey, except in
    // debug mode, which shows it as usable.
    Tint((mIsItemUnlocked && CanUse()) || DebugMode::IsDebugMode ? kUsable : kGrey);
}

void ItemBtn::OnItemBtnClick() {
    RefreshLock();
    if (!mIsItemUnlocked && !DebugMode::IsDebugMode) {
        ShowTip(kLockedTip);
        return;
    }
    ItemMgr* items = ItemMgr::mInstance;
    if (!items || !ValidId(m_ItemID)) return;
    const auto id = static_cast<uint16_t>(m_ItemID);
    if (items->UseItem(id)) {
        ShowCDText(true);
        // UseItem announces the new count before it starts the cool-down, so the tint is worked
        // out again here with the cool-down set.
        RefreshCount();
        return;
    }
    // Refusals are told apart here: no items left opens the shop, a spent level limit shows a tip,
    // and a cool-down alone ends the tap quietly.
    if (items->GetItemCnt(id) <= 0) {
        engine::Ptr<ItemBtn> self(this);
        ShopMgr::Show(
            [self] {
                if (self) self->RefreshCount();
            },
            [] {});
        return;
    }
    if (items->IsItemUseLimit(id)) ShowTip(kUseLimitTip);
}

ItemBtn* ItemBtn::Create(const std::string& name, engine::Transform* parent, int itemID, uint16_t lockID,
                         const std::string& icon) {
    using engine::Resources;
    using engine::Sprite;
    using engine::UI;
    auto rectOf = [](engine::Component* c) { return engine::RectTransform::Of(c->gameObject()); };

    // The frame behind, then the item's picture as the button itself: greying the button's image
    // greys the item.
    engine::RectTransform* root = UI::CreateElement(name, parent);
    root->SetSizeDelta({116, 116});
    engine::Image* frame = UI::CreateImage("Bg", root->transform(), Resources::Load<Sprite>("UI/ItemBtnBg"));
    // The frame, texts and badges are taken out of hit testing so that they do not catch taps
    // meant for the picture.
    frame->SetRaycastTarget(false);
    rectOf(frame)->Stretch();

    engine::Image* image = UI::CreateImage("Btn", root->transform(), Resources::Load<Sprite>(icon));
    image->SetPreserveAspect(true);
    rectOf(image)->SetSizeDelta({86, 86});
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    engine::Transform* btn = image->transform();

    engine::Text* cd = UI::CreateText("CDText", btn, "", 44, engine::Color::White());
    cd->SetRaycastTarget(false);
    cd->SetAlignment(engine::TextAnchor::MiddleCenter);
    cd->SetBold(true);
    rectOf(cd)->Stretch();

    engine::Image* countBadge = UI::CreateImage("CountBadge", btn, Resources::Load<Sprite>("UI/CountBadge"));
    countBadge->SetRaycastTarget(false);
    engine::RectTransform* badgeRect = rectOf(countBadge);
    badgeRect->SetAnchors({1, 0}, {1, 0});
    badgeRect->SetSizeDelta({42, 42});
    badgeRect->SetAnchoredPosition({0, 0});
    engine::Text* count = UI::CreateText("Count", countBadge->transform(), "0", 22, engine::Color::White());
    count->SetRaycastTarget(false);
    count->SetAlignment(engine::TextAnchor::MiddleCenter);
    count->SetBold(true);
    rectOf(count)->Stretch();

    engine::Image* ad = UI::CreateImage("WatchAdBadge", btn, Resources::Load<Sprite>("UI/AdBadge"));
    ad->SetRaycastTarget(false);
    engine::RectTransform* adRect = rectOf(ad);
    adRect->SetAnchors({1, 1}, {1, 1});
    adRect->SetSizeDelta({46, 46});
    adRect->SetAnchoredPosition({0, 0});
    ad->gameObject()->SetActive(false);

    // Added after the Button because Awake looks for one on the same object; the fields are filled
    // in only afterwards, so Awake and OnEnable must not count on them.
    auto* itemBtn = image->gameObject()->AddComponent<ItemBtn>();
    itemBtn->m_ItemID = itemID;
    itemBtn->m_LockID = lockID;
    itemBtn->mCountText = count;
    itemBtn->m_CountBadge = countBadge->gameObject();
    itemBtn->m_CDText = cd;
    itemBtn->m_WatchAdImage = ad->gameObject();
    // m_ItemTip is not set here, and ShowTip does nothing until the caller supplies one.
    return itemBtn;
}

}  // namespace game
