/*
 * Builds the shop window in code, opens it for a caller and hands purchase events to the two
 * actions that caller left. Show forwards to the registered instance, Open takes the sprite
 * buttons' input lock and fills in the counts, and the event handlers run the stored actions while
 * the window is visible. Closing just hides the window; a later Update notices that and gives the
 * lock back.
 */
#include "game/items/ShopMgr.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationCancel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/data/StringMgr.h"
#include "game/data/VersionInfo.h"
#include "game/items/ItemMgr.h"
#include "game/services/AdsManager.h"
#include "game/ui/SpriteButton.h"

namespace game {
namespace {

// Event arguments come from game code (a std::string) or from the platform's messages (text too);
// anything else logs as empty.
std::string ArgumentText(const EventParam& param) {
    // The pointer form of any_cast yields null on another type instead of throwing, and it matches
    // the exact type, so a string and a C string have to be tried separately.
    if (auto* s = std::any_cast<std::string>(&param)) return *s;
    // The second test keeps a null C string away from the std::string constructor, which must not
    // be given one.
    if (auto* c = std::any_cast<const char*>(&param); c && *c) return *c;
    return {};
}

}  // namespace

void ShopMgr::OnEnable() {
    // A duplicate leaves before it registers anything, so the first shop stays the receiver of the
    // events and of Show.
    if (mInstance && mInstance != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    mInstance = this;
    EventMgr::AddEventHandler("IapSuccess", EventHandler::Make(this, &ShopMgr::OnIapSuccess));
    EventMgr::AddEventHandler("IapFailed", EventHandler::Make(this, &ShopMgr::OnIapFailed));
}

void ShopMgr::OnDisable() {
    // A duplicate on its way out must not clear the pointer or touch the lock of the shop that is
    // registered.
    if (mInstance != this) return;
    mInstance = nullptr;
    // The handler is built again from the same object and method as in OnEnable; the two pairs
    // have to stay in step when an event is added or renamed.
    EventMgr::RemoveEventHandler("IapSuccess", EventHandler::Make(this, &ShopMgr::OnIapSuccess));
    EventMgr::RemoveEventHandler("IapFailed", EventHandler::Make(this, &ShopMgr::OnIapFailed));
    // A shop that goes away with its scene while open would otherwise leave every sprite button
    // of the next scene locked.
    if (mNeedResetUIHotControlState) ReleaseInputLock();
}

void ShopMgr::OnDestroy() {
    // Does nothing when OnDisable has already released the lock, because the release also clears
    // the flag.
    if (mNeedResetUIHotControlState) ReleaseInputLock();
    if (mInstance == this) mInstance = nullptr;
}

void ShopMgr::Start() {
    if (m_ShopCanvasAD) m_ShopCanvasAD->SetActive(false);
}

void ShopMgr::Update() {
    // Catches whatever way the window was hidden, the close button or a purchase action alike, so
    // code that hides it need not know about the lock.
    if (mNeedResetUIHotControlState && !IsShown()) ReleaseInputLock();
}

bool ShopMgr::ReleaseInputLock() {
    // Another value means that something else has taken the lock since, and it must not be cleared
    // from here. The flag then stays set and Update tries again on the next frame with the window
    // hidden.
    if (SpriteButton::curHotControlState != kHotControlState) return false;
    SpriteButton::curHotControlState = 0;
    mNeedResetUIHotControlState = false;
    return true;
}

bool ShopMgr::IsShown() const { return m_ShopCanvasAD && m_ShopCanvasAD->activeSelf(); }

// Without a registered shop both actions are dropped and neither is called.
void ShopMgr::Show(std::function<void()> successAction, std::function<void()> failedAction) {
    if (mInstance) mInstance->Open(std::move(successAction), std::move(failedAction));
}

void ShopMgr::Open(std::function<void()> successAction, std::function<void()> failedAction) {
    if (IsShown()) return;
    // Set before the window appears and whatever value was there before; the flag beside it
    // records that this shop owes a release.
    SpriteButton::curHotControlState = kHotControlState;
    mNeedResetUIHotControlState = true;
    mIapSuccessAction = std::move(successAction);
    mIapFailedAction = std::move(failedAction);
    if (m_ShopCanvasAD) m_ShopCanvasAD->SetActive(true);
    UpdateShowAdBtn();
    UpdateItemCount();
}

void ShopMgr::OnWatchAdBtn() {
    // The outcome is not awaited here. The counts change on screen when an "IapSuccess" event
    // arrives with the window still open.
    if (AdsManager::Ins) AdsManager::Ins->Video();
}

void ShopMgr::OnReturnBtn() {
    if (m_ShopCanvasAD) m_ShopCanvasAD->SetActive(false);
}

void ShopMgr::UpdateItemCount() {
    // Without an item manager both counts read 0.
    const int spin = ItemMgr::mInstance ? ItemMgr::mInstance->GetItemCnt(ItemMgr::SpinItemID) : 0;
    const int laser = ItemMgr::mInstance ? ItemMgr::mInstance->GetItemCnt(ItemMgr::LaserItemID) : 0;
    const bool iap = StaticData::VersionInfo::IapEnabled();
    // The same switch decides in Create which layout is active, so the numbers go to the texts
    // that can be seen. The texts of the other layout keep their old content.
    engine::Text* spinText = (iap ? m_SpinCount : m_SpinCountAD).get();
    engine::Text* laserText = (iap ? m_LaserCount : m_LaserCountAD).get();
    if (spinText) spinText->SetText(std::to_string(spin));
    if (laserText) laserText->SetText(std::to_string(laser));
}

void ShopMgr::UpdateShowAdBtn() {
    if (m_ShowAdBtn) m_ShowAdBtn->SetInteractable(true);
}

// --- the window ----------------------------------------------------------------------------------

namespace {

using engine::Resources;
using engine::Sprite;
using engine::UI;

engine::RectTransform* RectOf(engine::Component* c) { return engine::RectTransform::Of(c->gameObject()); }

engine::Text* Label(const char* name, engine::Transform* parent, std::string text, int size, engine::Color color,
                    engine::Vec2 pos, engine::Vec2 rectSize) {
    engine::Text* t = UI::CreateText(name, parent, std::move(text), size, color);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Labels also lie on buttons; as raycast targets they would take the touch meant for the
    // button beneath.
    t->SetRaycastTarget(false);
    RectOf(t)->SetSizeDelta(rectSize);
    RectOf(t)->SetAnchoredPosition(pos);
    return t;
}

engine::Button* SpriteSwapButton(const char* name, engine::Transform* parent, const char* sprite, engine::Vec2 pos,
                                 engine::Vec2 rectSize) {
    engine::Image* image = UI::CreateImage(name, parent, Resources::Load<Sprite>(sprite));
    auto* b = image->gameObject()->AddComponent<engine::Button>();
    b->SetTargetGraphic(image);
    engine::SpriteState states;
    // The pressed picture is found by name: "UI/Btn_Close" looks for "UI/Btn_Close_Pressed". If
    // that does not load, the button keeps its default transition instead of swapping to an empty
    // sprite.
    states.pressedSprite = Resources::Load<Sprite>(std::string(sprite) + "_Pressed");
    if (states.pressedSprite) {
        b->SetTransition(engine::Selectable::Transition::SpriteSwap);
        b->SetSpriteState(states);
    }
    RectOf(b)->SetSizeDelta(rectSize);
    RectOf(b)->SetAnchoredPosition(pos);
    return b;
}

}  // namespace

ShopMgr* ShopMgr::Create(engine::Transform* parent) {
    const engine::Color ink = engine::Color::FromBytes(40, 52, 92);
    engine::RectTransform* root = UI::CreateElement("Shop", parent);
    root->Stretch();

    // The window: a dimmed screen that catches every touch, and the panel on it.
    engine::Image* dim = UI::CreateImage("ShopWindow", root->transform(), nullptr, {0, 0, 0, 0.6f});
    RectOf(dim)->Stretch();
    engine::Transform* window = dim->transform();
    engine::Image* panel = UI::CreateImage("Panel", window, Resources::Load<Sprite>("Shop/Window"));
    RectOf(panel)->SetSizeDelta({560, 640});
    engine::Transform* p = panel->transform();
    Label("Title", p, StaticData::StringMgr::Get("商店-标题"), 40, engine::Color::White(), {0, 262}, {400, 60})
        ->SetBold(true);

    // The component sits on the root, not on the window, so hiding the window leaves Update and
    // the event handlers running. It is added before the layouts because their texts are stored in
    // its fields.
    auto* shop = root->gameObject()->AddComponent<ShopMgr>();

    // Video layout: one offer card per item with its icon and count.
    engine::RectTransform* video = UI::CreateElement("VideoLayout", p);
    video->Stretch();
    const struct {
        const char* name;
        const char* icon;
        // The sign also selects the count field below: -125 fills m_SpinCountAD, 125 fills
        // m_LaserCountAD. Moving a card across the middle would swap the two counts.
        float x;
    } cards[] = {{"SpinCard", "Items/Spin_Big", -125}, {"LaserCard", "Items/Laser_Big", 125}};
    for (const auto& c : cards) {
        engine::Image* card = UI::CreateImage(c.name, video->transform(), Resources::Load<Sprite>("Shop/OfferCard"));
        card->SetRaycastTarget(false);
        RectOf(card)->SetSizeDelta({220, 250});
        RectOf(card)->SetAnchoredPosition({c.x, 60});
        engine::Image* icon = UI::CreateImage("Icon", card->transform(), Resources::Load<Sprite>(c.icon));
        icon->SetRaycastTarget(false);
        icon->SetPreserveAspect(true);
        RectOf(icon)->SetSizeDelta({140, 140});
        RectOf(icon)->SetAnchoredPosition({0, 25});
        engine::Text* count = Label("Count", card->transform(), "0", 34, ink, {0, -85}, {180, 44});
        count->SetBold(true);
        (c.x < 0 ? shop->m_SpinCountAD : shop->m_LaserCountAD) = count;
    }
    Label("Offer", video->transform(), StaticData::StringMgr::Get("商店-视频说明"), 24, engine::Color::White(), {0, -110}, {480, 60});

    // Purchase layout: the counts in a row under the title.
    engine::RectTransform* purchase = UI::CreateElement("PurchaseLayout", p);
    purchase->Stretch();
    shop->m_SpinCount = Label("SpinCount", purchase->transform(), "0", 30, ink, {-125, 200}, {160, 40});
    shop->m_LaserCount = Label("LaserCount", purchase->transform(), "0", 30, ink, {125, 200}, {160, 40});
    // Both layouts are built, so all four count fields are set, but just one layout is active.
    const bool iap = StaticData::VersionInfo::IapEnabled();
    video->gameObject()->SetActive(!iap);
    purchase->gameObject()->SetActive(iap);

    // Parented to the panel rather than to a layout, so the video button is there whichever layout
    // is active.
    engine::Button* watch = SpriteSwapButton("ShowAdBtn", p, "UI/Button_Green", {0, -215}, {260, 90});
    engine::Image* videoIcon = UI::CreateImage("VideoIcon", watch->transform(), Resources::Load<Sprite>("UI/Btn_Video"));
    videoIcon->SetRaycastTarget(false);
    videoIcon->SetPreserveAspect(true);
    RectOf(videoIcon)->SetSizeDelta({56, 56});
    RectOf(videoIcon)->SetAnchoredPosition({-80, 0});
    Label("Label", watch->transform(), StaticData::StringMgr::Get("商店-观看视频"), 30, engine::Color::White(), {30, 0},
          {160, 50})
        ->SetBold(true);
    watch->onClick().AddListener(shop, [shop] { shop->OnWatchAdBtn(); });
    shop->m_ShowAdBtn = watch;

    engine::Button* close = SpriteSwapButton("CloseBtn", p, "UI/Btn_Close", {250, 290}, {80, 80});
    close->onClick().AddListener(shop, [shop] { shop->OnReturnBtn(); });
    close->gameObject()->AddComponent<engine::NavigationCancel>();

    // The window has been built active; Start closes it through this field.
    shop->m_ShopCanvasAD = dim->gameObject();
    return shop;
}

void ShopMgr::OnIapSuccess(const EventParam& param) {
    if (!IsShown()) return;
    // The action may also destroy this shop. The pointer tells afterwards whether the members may
    // still be touched.
    engine::Ptr<ShopMgr> self(this);
    // A copy: the action may close the window or open the shop again.
    if (auto action = mIapSuccessAction) action();
    if (!self) return;
    // The refresh follows the action so that items the action adds are already in the numbers. The
    // action stays stored, and a second success during the same opening runs it again.
    UpdateShowAdBtn();
    UpdateItemCount();
    engine::Log::Info("OnBuyItemSucess:" + ArgumentText(param));
}

void ShopMgr::OnIapFailed(const EventParam& param) {
    if (!IsShown()) return;
    engine::Ptr<ShopMgr> self(this);
    // Same copy and same check as for a success, but a failure leaves the counts as they are.
    if (auto action = mIapFailedAction) action();
    if (!self) return;
    UpdateShowAdBtn();
    engine::Log::Info("OnBuyItemFailed:" + ArgumentText(param));
}

}  // namespace game
