/*
 * Shows an overlay that darkens the screen, ignores taps for a while, then closes on a tap and
 * runs the caller's action. Create builds the objects, Start registers the instance, and the
 * static ShouldShow and Show work on that instance. Show does not test the limits itself, so
 * ShouldShow has to be asked first. From then on Update drives the fade and the delay until
 * OnCloseBtn hides the overlay.
 */
#include "game/tasks/TipOf3Stars.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/ui/ScreenLabel.h"
#include "game/scene/ScreenSwitchBlackout.h"
#include "game/tasks/StoredCount.h"

namespace game {

void TipOf3Stars::Start() {
    mInstance = this;
    if (mUIObject) mUIObject->SetActive(false);
}

void TipOf3Stars::OnDestroy() {
    // Cleared only if still registered, so an overlay that has since taken the place keeps it.
    if (mInstance == this) mInstance = nullptr;
}

bool TipOf3Stars::IsShown() const { return mUIObject && mUIObject->activeSelf(); }

bool TipOf3Stars::ShouldShow() {
    if (!mInstance) return false;
    return !mInstance->mShowed && StoredCount::Read(kShowCountKey) < kMaxShowCount;
}

void TipOf3Stars::Show(Action closeAction) {
    TipOf3Stars* tip = mInstance;
    if (!tip) return;
    tip->mShowed = true;
    tip->mCloseAction = std::move(closeAction);
    // Counted and saved on showing, not on closing, so a run that ends with the tip still up uses
    // up one showing.
    engine::PlayerPrefs::SetInt(kShowCountKey, StoredCount::Increment(StoredCount::Read(kShowCountKey)));
    engine::PlayerPrefs::Save();
    if (tip->mBlackMask) {
        // Only the alpha goes back to 0, so the fade starts afresh and the mask keeps its colour.
        engine::Color c = tip->mBlackMask->color();
        c.a = 0;
        tip->mBlackMask->SetColor(c);
    }
    if (tip->mUIObject) tip->mUIObject->SetActive(true);
    tip->mElapsedTime = 0;
    if (tip->mTapToContinue) tip->mTapToContinue->SetActive(false);
}

void TipOf3Stars::Update() {
    if (!IsShown()) return;
    const float dt = engine::Time::DeltaTime();
    if (mBlackMask) {
        engine::Color c = mBlackMask->color();
        // At 0.5 per second the mask reaches 0.5 after about one second, half the click delay. The
        // value is not clamped, so the last step may pass the limit by up to one frame's share.
        if (c.a < kMaskAlpha) {
            c.a += kMaskFadeSpeed * dt;
            mBlackMask->SetColor(c);
        }
    }
    mElapsedTime += dt;
    if (mElapsedTime >= EnableClickDelay && mTapToContinue && !mTapToContinue->activeSelf())
        mTapToContinue->SetActive(true);
}

void TipOf3Stars::OnCloseBtn() {
    // The mask takes taps from the moment it is shown, so early ones are dropped here.
    if (!IsShown() || mElapsedTime < EnableClickDelay) return;
    // Taken out before the call, so a second close during the action finds nothing left to run.
    Action action = std::exchange(mCloseAction, nullptr);
    // The action may destroy this overlay; the pointer tells afterwards whether it still exists.
    engine::Ptr<TipOf3Stars> self(this);
    if (action) action();
    if (self && self->mUIObject) self->mUIObject->SetActive(false);
}

namespace {

engine::Text* Label(const char* name, engine::Transform* parent, const char* en, const char* cn, int size,
                    engine::Color color, engine::Vec2 pos, engine::Vec2 box) {
    return ScreenLabel(name, parent, en, cn, size, color, pos, box);
}

}  // namespace

TipOf3Stars* TipOf3Stars::Create(engine::Transform* parent) {
    using engine::RectTransform;
    using engine::Resources;
    using engine::Sprite;
    using engine::UI;

    engine::GameObject* root = engine::GameObject::Create("TipOf3Stars", parent);
    engine::Canvas* canvas = UI::CreateCanvas("TipOf3StarsCanvas", engine::CanvasRenderMode::ScreenSpaceCamera, root->transform());
    canvas->SetPlaneDistance(ScreenSwitchBlackout::kOverlayPlaneDistance);
    engine::Transform* c = canvas->transform();

    // The whole screen is the close control, so nothing behind the tip takes the tap.
    engine::Image* mask = UI::CreateImage("BlackMask", c, nullptr, {0, 0, 0, 0});
    RectTransform::Of(mask->gameObject())->Stretch();
    auto* close = mask->gameObject()->AddComponent<engine::Button>();
    close->SetTargetGraphic(mask);

    engine::Image* bubble = UI::CreateImage("TipBubble", c, Resources::Load<Sprite>("UI/TipBubble"));
    // Neither the bubble nor the stars take the tap, so touching them still reaches the mask
    // below.
    bubble->SetRaycastTarget(false);
    RectTransform::Of(bubble->gameObject())->SetSizeDelta({520, 300});
    RectTransform::Of(bubble->gameObject())->SetAnchoredPosition({0, 80});
    const engine::Color ink = engine::Color::FromBytes(30, 40, 70);
    // The stars stand at x -90, 0 and 90; the first two are full and the last is empty, to match
    // the text.
    for (int i = 0; i < 3; ++i) {
        engine::Image* star = UI::CreateImage("Star" + std::to_string(i + 1), bubble->transform(),
                                              Resources::Load<Sprite>(i < 2 ? "UI/StarFull" : "UI/StarEmpty"));
        star->SetRaycastTarget(false);
        RectTransform::Of(star->gameObject())->SetSizeDelta({80, 80});
        RectTransform::Of(star->gameObject())->SetAnchoredPosition({(i - 1) * 90.0f, 70});
    }
    Label("Text", bubble->transform(), "Almost there! Keep shooting to earn the third star.",
          "就差一点！继续发射，拿下第三颗星。", 26, ink, {0, -40}, {460, 110});

    engine::Text* tap = Label("TapToContinue", c, "Tap to continue", "点击继续", 28, engine::Color::White(), {0, -140},
                              {400, 50});

    auto* tip = root->AddComponent<TipOf3Stars>();
    // The component sits on the root and only the canvas below is hidden, so hiding the overlay
    // does not switch off the component that runs it.
    tip->mUIObject = canvas->gameObject();
    tip->mBlackMask = mask;
    tip->mTapToContinue = tap->gameObject();
    close->onClick().AddListener(tip, [tip] { tip->OnCloseBtn(); });
    tap->gameObject()->SetActive(false);
    canvas->gameObject()->SetActive(false);
    return tip;
}

}  // namespace game
