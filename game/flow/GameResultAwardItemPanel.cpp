/*
 * Builds the item pop-up and reveals its parts in stages. Create assembles it hidden; activating
 * it runs OnEnable, which restarts the backdrop fade that Update carries on. One of the two public
 * load methods then picks the title, has LoadItem fill in the icon and text, and starts
 * ShowProcess, which hides those parts and brings them back one by one. The last part to appear is
 * the button that closes the panel, and IsShown lets a waiting routine notice that.
 */
#include "game/flow/GameResultAwardItemPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/ui/ScreenLabel.h"
#include "game/data/StaticDataMgr.h"
#include "game/data/StringMgr.h"
#include "game/flow/GameLogic.h"
#include "game/items/ItemMgr.h"

namespace game {

namespace {

void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

// Resets the fade, so each showing darkens again from the start alpha instead of keeping the end
// value of the last one.
void GameResultAwardItemPanel::OnEnable() {
    mBlackColor = {0, 0, 0, kStartAlpha};
    if (m_BlackBg) m_BlackBg->SetColor(mBlackColor);
}

void GameResultAwardItemPanel::Update() {
    // Going from 0.3 to 0.85 at 3 per second takes about 0.18 seconds. The last step is not
    // clamped: with frames of 1/30 second the alpha moves by 0.1 and ends at 0.9. After that the
    // colour is left alone.
    if (mBlackColor.a >= kFullAlpha) return;
    mBlackColor.a += kFadeSpeed * engine::Time::DeltaTime();
    if (m_BlackBg) m_BlackBg->SetColor(mBlackColor);
}

// Reads the panel's own flag, the one OnReturnBtn clears, whatever the state of its parents.
bool GameResultAwardItemPanel::IsShown() const { return gameObject()->activeSelf(); }

void GameResultAwardItemPanel::OnReturnBtn() { gameObject()->SetActive(false); }

void GameResultAwardItemPanel::LoadUnlockItem(int itemID) {
    // Both titles occupy the same place, so showing one means hiding the other.
    SetShown(m_UnlockTitle, true);
    SetShown(m_AwardTitle, false);
    if (m_ItemCont) m_ItemCont->gameObject()->SetActive(false);
    // Must come before the routine starts, because ShowProcess relies on mHasIcon to decide
    // whether the icon returns.
    LoadItem(itemID);
    // Two sequences running at once would hide and show the same parts against each other, so an
    // earlier one is stopped first.
    if (mShowRoutine) StopCoroutine(mShowRoutine);
    mShowRoutine = StartCoroutine(ShowProcess(m_UnlockTitle));
}

void GameResultAwardItemPanel::LoadAwardItem(int itemID) {
    SetShown(m_AwardTitle, true);
    SetShown(m_UnlockTitle, false);
    if (m_ItemCont) {
        m_ItemCont->gameObject()->SetActive(true);
        // The amount comes from the running game and not from the caller: an award of 3 reads
        // "x3", and without a GameLogic it reads "x0". ShowProcess does not touch this label, so
        // it is visible from the start.
        const int count = GameLogic::mInstance ? GameLogic::mInstance->mAwardItemCount : 0;
        m_ItemCont->SetText("x" + std::to_string(count));
    }
    LoadItem(itemID);
    if (mShowRoutine) StopCoroutine(mShowRoutine);
    mShowRoutine = StartCoroutine(ShowProcess(m_AwardTitle));
}

// Looks the item up and fills the icon and text. Without the range test, an id of 65537 would wrap
// to 1 in the cast and present the wrong item.
void GameResultAwardItemPanel::LoadItem(int itemID) {
    // Lock rows carry plain ints; one beyond 16 bits names no item.
    const StaticData::ItemData* item =
        itemID >= 0 && itemID <= 0xFFFF
            ? StaticData::StaticDataMgr::mInstance().mItemDataMap.Find(static_cast<uint16_t>(itemID))
            : nullptr;
    mHasIcon = item != nullptr;
    if (!item) {
        if (m_ItemIcon) m_ItemIcon->gameObject()->SetActive(false);
        return;
    }
    if (m_ItemIcon) {
        m_ItemIcon->gameObject()->SetActive(true);
        m_ItemIcon->SetSprite(ItemMgr::GetItemSmallIcon(item->mID));
        // Has to follow SetSprite, since the size is taken from the sprite just assigned.
        m_ItemIcon->SetNativeSize();
    }
    // The name appears in yellow at size 30 above the description, which keeps the label's own
    // size and colour. The tags work because Create turns on rich text for this label.
    if (m_Text)
        m_Text->SetText("<size=30><color=yellow>" + StaticData::StringMgr::Get(item->mDispName) + "</color></size>\n" +
                        StaticData::StringMgr::Get(item->mDesc));
}

// Counted from the start, the title appears at 0.1 seconds, the glows at 0.2, the icon at 0.35,
// the text at 0.5 and the button at 0.65. `title` is taken by value so that the coroutine holds
// its own handle across the waits.
engine::Routine GameResultAwardItemPanel::ShowProcess(engine::Ptr<engine::GameObject> title) {
    SetShown(title, false);
    for (auto& glow : m_Glows) SetShown(glow, false);
    if (m_ItemIcon) m_ItemIcon->gameObject()->SetActive(false);
    // The item text is a child of this background and hides with it.
    SetShown(m_TextBg, false);
    // With the button hidden, the player cannot close the panel before the sequence has finished.
    SetShown(m_ReturnBtn, false);
    co_await engine::Wait::Seconds(0.1f);
    SetShown(title, true);
    co_await engine::Wait::Seconds(0.1f);
    for (auto& glow : m_Glows) SetShown(glow, true);
    co_await engine::Wait::Seconds(0.15f);
    // An item the table lacks keeps its icon hidden rather than showing the previous one.
    if (m_ItemIcon && mHasIcon) m_ItemIcon->gameObject()->SetActive(true);
    co_await engine::Wait::Seconds(0.15f);
    SetShown(m_TextBg, true);
    co_await engine::Wait::Seconds(0.15f);
    SetShown(m_ReturnBtn, true);
    // Marks the sequence as finished, so the next load has nothing to stop.
    mShowRoutine = {};
}

namespace {

engine::RectTransform* RectOf(const engine::Component* c) { return engine::RectTransform::Of(c->gameObject()); }

engine::Text* Label(const char* name, engine::Transform* parent, const std::string& en, const std::string& cn, int size,
                    engine::Color color, engine::Vec2 pos, engine::Vec2 box) {
    return ScreenLabel(name, parent, en, cn, size, color, pos, box);
}

}  // namespace

// Builds the hierarchy in code and wires it to the component. The caller gets a hidden panel and
// has to activate it before loading an item.
GameResultAwardItemPanel* GameResultAwardItemPanel::Create(engine::Transform* parent) {
    using engine::Resources;
    using engine::Sprite;
    using engine::UI;

    engine::RectTransform* root = UI::CreateElement("AwardPanel", parent);
    root->Stretch();
    engine::Image* dim = UI::CreateImage("BlackBg", root->transform(), nullptr, {0, 0, 0, kStartAlpha});
    RectOf(dim)->Stretch();  // catches the taps meant for the screen behind

    engine::Image* panel = UI::CreateImage("Panel", root->transform(), Resources::Load<Sprite>("UI/Panel_Large"));
    // Taps on the panel artwork pass to the backdrop, which has no handler, so only the button
    // closes the pop-up.
    panel->SetRaycastTarget(false);
    RectOf(panel)->SetSizeDelta({520, 620});
    engine::Transform* p = panel->transform();
    const engine::Color gold = engine::Color::FromBytes(255, 226, 120);
    const engine::Color ink = engine::Color::White();

    engine::Text* award = Label("AwardTitle", p, "Reward!", "获得奖励！", 40, gold, {0, 250}, {460, 60});
    award->SetBold(true);
    engine::Text* unlock = Label("UnlockTitle", p, "New item unlocked!", "解锁新道具！", 40, gold, {0, 250}, {460, 60});
    unlock->SetBold(true);

    // The component joins an active object before its fields are filled, so a callback at this
    // point finds them null. The null tests in OnEnable and Update allow for that.
    auto* self = root->gameObject()->AddComponent<GameResultAwardItemPanel>();
    // Two glows, 340 and 240 across, share the centre of the icon. They are created before it so
    // that they lie behind it.
    for (int i = 0; i < 2; ++i) {
        engine::Image* glow = UI::CreateImage("Glow" + std::to_string(i), p, Resources::Load<Sprite>("UI/AwardGlow"));
        glow->SetRaycastTarget(false);
        RectOf(glow)->SetSizeDelta(i == 0 ? engine::Vec2{340, 340} : engine::Vec2{240, 240});
        RectOf(glow)->SetAnchoredPosition({0, 80});
        self->m_Glows.push_back(glow->gameObject());
    }
    // No size is set here because LoadItem gives the icon the native size of its sprite.
    engine::Image* icon = UI::CreateImage("ItemIcon", p);
    icon->SetRaycastTarget(false);
    RectOf(icon)->SetAnchoredPosition({0, 80});
    engine::Text* count = Label("ItemCount", p, "x1", "", 34, gold, {90, 10}, {120, 50});
    count->SetBold(true);

    engine::Image* textBg = UI::CreateImage("TextBg", p, nullptr, {0, 0, 0, 0.35f});
    textBg->SetRaycastTarget(false);
    RectOf(textBg)->SetSizeDelta({440, 150});
    RectOf(textBg)->SetAnchoredPosition({0, -110});
    engine::Text* text = Label("Text", textBg->transform(), "", "", 22, ink, {0, 0}, {420, 140});
    text->SetSupportRichText(true);

    engine::Button* ok = UI::CreateButton("ReturnBtn", p, "OK", Resources::Load<Sprite>("UI/Button_Green"));
    RectOf(ok)->SetSizeDelta({220, 82});
    RectOf(ok)->SetAnchoredPosition({0, -250});
    // The caption is a child that CreateButton makes, so it is looked up by name. If it is not
    // found, the button works with its default lettering.
    if (auto* label = ok->transform()->Find("Text"))
        if (auto* t = label->gameObject()->GetComponent<engine::Text>()) {
            t->SetFontSize(32);
            t->SetColor(ink);
            t->SetBold(true);
        }
    ok->onClick().AddListener(self, [self] { self->OnReturnBtn(); });

    self->m_BlackBg = dim;
    self->m_AwardTitle = award->gameObject();
    self->m_UnlockTitle = unlock->gameObject();
    self->m_ItemIcon = icon;
    self->m_ItemCont = count;
    self->m_TextBg = textBg->gameObject();
    self->m_Text = text;
    self->m_ReturnBtn = ok->gameObject();
    // Starting hidden makes the first activation a real change of state, which is what runs
    // OnEnable.
    root->gameObject()->SetActive(false);
    return self;
}

}  // namespace game
