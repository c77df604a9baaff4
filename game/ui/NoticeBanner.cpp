/*
 * Polls the notice board every frame and, once a scene has loaded, puts all the waiting notices
 * into one band on a canvas of its own. While a band is up, Update only counts its time, so
 * notices posted meanwhile wait on the board until it is gone. A tap and the timeout both end in
 * Dismiss.
 */
#include "game/ui/NoticeBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/ui/NoticeBoard.h"

using namespace engine;

namespace game {

namespace {
constexpr float kLineHeight = 34.0f;
constexpr float kPadding = 18.0f;
}  // namespace

void NoticeBanner::Awake() { mInstance = this; }

void NoticeBanner::Start() {
    // The root starts before any screen is built, so notices of the start-up wait for the first scene.
    mSceneListener = SceneManager::AddSceneLoadedListener([this](const std::string&) { mSceneLoaded = true; });
}

void NoticeBanner::Update() {
    if (mBand) {
        // Unscaled time, so that slowing or pausing the game's clock does not hold the band on
        // screen.
        mShownFor += Time::UnscaledDeltaTime();
        if (mShownFor >= m_ShowTime) Dismiss();
        return;
    }
    // TakeUnshown marks the notices as shown, so it may run only when a band can be built; the
    // scene test therefore comes first.
    if (mSceneLoaded && NoticeBoard::HasUnshown()) Show(NoticeBoard::TakeUnshown());
}

void NoticeBanner::OnDestroy() {
    SceneManager::RemoveListener(mSceneListener);
    // A banner that is no longer the registered one must not clear the pointer of its successor.
    if (mInstance == this) mInstance = nullptr;
}

GameObject* NoticeBanner::Band() const { return mBand.get(); }

void NoticeBanner::Dismiss() {
    if (mBand) Object::Destroy(mBand.get());
    // Cleared at once, so that the next Update finds no band and can show the notices that waited.
    mBand = nullptr;
}

void NoticeBanner::Show(const std::vector<std::string>& notices) {
    if (notices.empty()) return;
    Canvas* canvas = UI::CreateCanvas("NoticeBanner");
    canvas->SetSortingOrder(kSortingOrder);
    mBand = canvas->gameObject();
    mShownFor = 0;

    std::string text;
    for (const std::string& notice : notices) text += (text.empty() ? "" : "\n") + notice;
    // Allows two text lines per notice, which leaves room for a long one to wrap: two notices give
    // 36 + 34 * 2 * 2 = 172.
    const float height = kPadding * 2 + kLineHeight * static_cast<float>(notices.size()) * 2;

    Button* band = UI::CreateButton("Band", canvas->transform(), "");
    auto* rect = band->gameObject()->GetComponent<RectTransform>();
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({-24, height});
    rect->SetAnchoredPosition({0, -12});
    if (auto* image = band->gameObject()->GetComponent<Image>()) image->SetColor(Color::FromBytes(120, 24, 32, 235));
    band->onClick().AddListener(this, [this] { Dismiss(); });

    if (auto* label = band->gameObject()->transform()->Find("Text")) {
        if (auto* t = label->gameObject()->GetComponent<Text>()) {
            t->SetText(text);
            t->SetFontSize(24);
            t->SetColor(Color::White());
            t->SetAlignment(TextAnchor::MiddleCenter);
        }
        if (auto* labelRect = label->gameObject()->GetComponent<RectTransform>()) {
            labelRect->SetAnchors({0, 0}, {1, 1});
            labelRect->SetSizeDelta({-2 * kPadding, -kPadding});
        }
    }
}

}  // namespace game
