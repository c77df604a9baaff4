/*
 * Builds an ad card in code, times it and reports its end through a callback. Create stops the
 * game's time and builds the view; Update then counts unscaled time in mElapsed, from which the
 * close button, the countdown and the icon swing are derived. A run-out video, a headless
 * interstitial and a valid click on the close button all end in Finish, which restores the time
 * scale and reports. OnDestroy covers a card that goes without Finish. A list of live cards lets
 * Shown find the one on screen.
 */
#include "game/services/HouseAdCard.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/data/StringMgr.h"

namespace game {

HouseAdCard* HouseAdCard::Create(Kind kind, std::function<void()> onClosed,
                                 std::function<void(bool completed)> onComplete) {
    engine::Canvas* canvas = engine::UI::CreateCanvas(kind == Kind::Interstitial ? "HouseAd_Interstitial"
                                                                                  : "HouseAd_RewardedVideo");
    // Over every other canvas of the game.
    canvas->SetSortingOrder(kSortingOrder);
    engine::GameObject* go = canvas->gameObject();
    engine::Object::DontDestroyOnLoad(go);
    auto* card = go->AddComponent<HouseAdCard>();
    card->mKind = kind;
    card->mOnClosed = std::move(onClosed);
    card->mOnComplete = std::move(onComplete);
    // The game stands still behind the ad, as it does behind a phone's ad screen.
    card->mSavedTimeScale = engine::Time::TimeScale();
    // The old scale is stored on the card just before this; Finish or OnDestroy puts it back.
    engine::Time::SetTimeScale(0);
    card->BuildView();
    return card;
}

namespace {
// A static inside a function is built on first use, so the list exists whenever the first card is
// constructed.
std::vector<HouseAdCard*>& Cards() {
    static std::vector<HouseAdCard*> cards;
    return cards;
}
}  // namespace

// Constructor and destructor keep the list in step with the cards, so its raw pointers do not
// outlive them.
HouseAdCard::HouseAdCard() { Cards().push_back(this); }

HouseAdCard::~HouseAdCard() { std::erase(Cards(), this); }

HouseAdCard* HouseAdCard::Shown() {
    for (HouseAdCard* card : Cards())
        if (card->IsAlive() && card->gameObject() && card->gameObject()->activeInHierarchy()) return card;
    return nullptr;
}

bool HouseAdCard::closeButtonShown() const {
    return mKind == Kind::RewardedVideo || mElapsed >= kInterstitialCloseDelay;
}

// Rounds up, so a started second still counts: at 0.3 s elapsed 4.7 s are left and 5 is shown, at
// 4.0 s it shows 1, and from 5.0 s on 0.
int HouseAdCard::countdown() const {
    float left = kRewardedVideoLength - mElapsed;
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

void HouseAdCard::Update() {
    if (mFinished) return;
    mElapsed += engine::Time::UnscaledDeltaTime();
    // A video ends by itself in any run. An interstitial ends here only when headless; otherwise
    // it waits for the click.
    if (mKind == Kind::RewardedVideo) {
        if (mElapsed >= kRewardedVideoLength) return Finish(true);
    } else if (closeButtonShown() && engine::Engine::IsHeadless()) {
        return Finish(true);
    }
    UpdateView();
}

void HouseAdCard::OnCloseBtn() {
    // Clicks that come before the button is due, or after the end, are ignored.
    if (mFinished || !closeButtonShown()) return;
    Finish(mKind == Kind::Interstitial || mElapsed >= kRewardedVideoLength);
}

// Ends the ad once; mFinished turns away a second call. The flag and the time scale are set before
// the callback runs, because that callback may open another card: the new card then saves the
// game's real scale, not the 0 of this ad.
void HouseAdCard::Finish(bool completed) {
    if (mFinished) return;
    mFinished = true;
    engine::Time::SetTimeScale(mSavedTimeScale);
    engine::Object::Destroy(gameObject());
    // Moved out first: the callback may start the next ad.
    auto onClosed = std::move(mOnClosed);
    auto onComplete = std::move(mOnComplete);
    // Only the callback of the card's kind is called, and `completed` reaches the video's callback
    // alone.
    if (mKind == Kind::Interstitial) {
        if (onClosed) onClosed();
    } else if (onComplete) {
        onComplete(completed);
    }
}

void HouseAdCard::OnDestroy() {
    // Gone without finishing (the run is ending): give the game its time back, report nothing.
    if (!mFinished) engine::Time::SetTimeScale(mSavedTimeScale);
    // Later Update, click or Finish calls then do nothing, so the scale is not restored twice.
    mFinished = true;
}

namespace {

using engine::Resources;
using engine::Sprite;
using engine::UI;

engine::RectTransform* RectOf(engine::Component* c) { return engine::RectTransform::Of(c->gameObject()); }

// Makes a centred white text that ignores the pointer, so a label does not take clicks meant for
// the button.
engine::Text* Label(const char* name, engine::Transform* parent, std::string text, int size, engine::Vec2 pos,
                    engine::Vec2 rectSize) {
    engine::Text* t = UI::CreateText(name, parent, std::move(text), size, engine::Color::White());
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetRaycastTarget(false);
    RectOf(t)->SetSizeDelta(rectSize);
    RectOf(t)->SetAnchoredPosition(pos);
    return t;
}

// Puts the seconds in place of the 3 characters "{0}" in the localized text; a text without that
// mark gives way to the bare number.
std::string CountdownText(int seconds) {
    std::string text = StaticData::StringMgr::Get("广告-奖励倒计时");
    size_t at = text.find("{0}");
    if (at == std::string::npos) return std::to_string(seconds);
    return text.replace(at, 3, std::to_string(seconds));
}

}  // namespace

void HouseAdCard::BuildView() {
    // The close button needs someone to deliver the click.
    if (!engine::EventSystem::current()) engine::UI::CreateEventSystem("HouseAd_EventSystem")->transform()->SetParent(transform(), false);

    // The whole screen catches the pointer, so nothing behind the ad reacts.
    engine::Image* shade = UI::CreateImage("Shade", transform(), nullptr, {0.02f, 0.05f, 0.12f, 0.92f});
    RectOf(shade)->Stretch();
    engine::Image* card = UI::CreateImage("Card", transform(), Resources::Load<Sprite>("UI/Panel_Medium"));
    // The card and its pictures let the pointer through to the shade, which has no listener; the
    // close button's image stays a target.
    card->SetRaycastTarget(false);
    RectOf(card)->SetSizeDelta({540, 520});
    engine::Transform* c = card->transform();
    Label("Title", c, StaticData::StringMgr::Get("广告-标题"), 34, {0, 200}, {420, 50})->SetBold(true);
    Label("Body", c, StaticData::StringMgr::Get("广告-推广"), 26, {0, -150}, {460, 90});

    const struct {
        const char* icon;
        float x;
    } icons[] = {{"Items/Spin_Big", -110}, {"Items/Laser_Big", 110}};
    // The sign of x also selects the pointer that is kept: -110 goes to mSpinIcon, 110 to
    // mLaserIcon.
    for (const auto& i : icons) {
        engine::Image* icon = UI::CreateImage("Icon", c, Resources::Load<Sprite>(i.icon));
        icon->SetRaycastTarget(false);
        icon->SetPreserveAspect(true);
        RectOf(icon)->SetSizeDelta({150, 150});
        RectOf(icon)->SetAnchoredPosition({i.x, 30});
        (i.x < 0 ? mSpinIcon : mLaserIcon) = icon->transform();
    }
    if (mKind == Kind::RewardedVideo) {
        engine::Image* badge = UI::CreateImage("VideoBadge", c, Resources::Load<Sprite>("UI/Btn_Video"));
        badge->SetRaycastTarget(false);
        badge->SetPreserveAspect(true);
        RectOf(badge)->SetSizeDelta({64, 64});
        RectOf(badge)->SetAnchoredPosition({-220, 200});
        mCountdownText = Label("Countdown", c, CountdownText(countdown()), 28, {0, -215}, {420, 44});
    }

    engine::Image* closeImage = UI::CreateImage("CloseBtn", c, Resources::Load<Sprite>("UI/Btn_Close"));
    RectOf(closeImage)->SetSizeDelta({72, 72});
    RectOf(closeImage)->SetAnchoredPosition({240, 230});
    auto* close = closeImage->gameObject()->AddComponent<engine::Button>();
    close->SetTargetGraphic(closeImage);
    close->onClick().AddListener(this, [this] { OnCloseBtn(); });
    mCloseBtn = close;
    // mElapsed is still 0 here, so a video starts with the button visible and an interstitial with
    // it hidden until UpdateView turns it on.
    closeImage->gameObject()->SetActive(closeButtonShown());
}

void HouseAdCard::UpdateView() {
    if (mCloseBtn && !mCloseBtn->gameObject()->activeSelf() && closeButtonShown())
        mCloseBtn->gameObject()->SetActive(true);
    // Null on an interstitial, which has no countdown.
    if (mCountdownText) mCountdownText->SetText(CountdownText(countdown()));
    // The "video": the two items bob against each other.
    const float t = mElapsed * 3.0f;
    // Both icons swing up to 12 degrees, in opposite directions. The angle follows mElapsed, so it
    // moves although the game's time scale is 0; one full swing takes 2π/3, about 2.1 s.
    if (mSpinIcon) mSpinIcon->SetLocalEulerAngles({0, 0, std::sin(t) * 12.0f});
    if (mLaserIcon) mLaserIcon->SetLocalEulerAngles({0, 0, -std::sin(t) * 12.0f});
}

}  // namespace game
