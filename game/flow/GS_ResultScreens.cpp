// The layout of the result state's win and loss screens.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/ui/ScreenButton.h"
#include "game/ui/ScreenLabel.h"
#include "game/flow/GS_Result.h"
#include "game/flow/GameResultAwardItemPanel.h"
#include "game/items/ShopMgr.h"
#include "game/items/UseItemTip.h"
#include "game/scene/ScreenSwitchBlackout.h"

namespace game {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Resources;
using engine::Sprite;
using engine::Transform;
using engine::UI;
using engine::Vec2;

constexpr Color kInk{1.0f, 0.97f, 0.86f, 1.0f};
constexpr Color kGold{1.0f, 0.86f, 0.42f, 1.0f};

// Everything below places elements through their rect transform, which is reached by way of the
// component's game object.
RectTransform* RectOf(const engine::Component* c) { return RectTransform::Of(c->gameObject()); }

RectTransform* Group(const char* name, Transform* parent, Vec2 pos, Vec2 size) {
    RectTransform* rt = UI::CreateElement(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// Artwork that takes no taps, so an icon placed on a button leaves the tap to that button. Since
// the sprite's aspect is kept, `size` is the box it must fit in rather than its final shape.
// Callers that want the sprite to fill the box exactly switch the aspect off again afterwards.
engine::Image* Picture(const char* name, Transform* parent, const char* sprite, Vec2 pos, Vec2 size) {
    engine::Image* image = UI::CreateImage(name, parent, Resources::Load<Sprite>(sprite));
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    RectOf(image)->SetSizeDelta(size);
    RectOf(image)->SetAnchoredPosition(pos);
    return image;
}

engine::Text* Label(const char* name, Transform* parent, const std::string& en, const std::string& cn, int size,
                    Color color, Vec2 pos, Vec2 box) {
    return ScreenLabel(name, parent, en, cn, size, color, pos, box, true);
}

// Connects a click to a GS_Result method and hands back the button's game object, which is what
// the state's fields store for showing and hiding. `owner` is both the registered listener and a
// raw pointer inside the lambda, so the handler must not run after the state is gone.
template <typename Fn>
engine::GameObject* Bind(engine::Button* b, GS_Result* owner, Fn fn) {
    b->onClick().AddListener(owner, [owner, fn] { (owner->*fn)(); });
    return b->gameObject();
}

// Unlike Picture, this leaves the raycast setting as created. With a null sprite the image is a
// plain area of `color`.
engine::Image* Dim(const char* name, Transform* parent, Color color) {
    engine::Image* dim = UI::CreateImage(name, parent, nullptr, color);
    RectOf(dim)->Stretch();  // takes the taps meant for the play field behind
    return dim;
}

}  // namespace

// Builds everything in its active state, fills the fields that are switched later, and hides the
// parts at the end. The win screen, the loss screen and the award panel are siblings under the
// canvas, created in that order. The panel therefore ends up last and does not disappear when the
// win screen is hidden.
void GS_Result::BuildScreens(engine::Camera* camera) {
    engine::Canvas* canvas = UI::CreateCanvas("ResultCanvas", engine::CanvasRenderMode::ScreenSpaceCamera, transform());
    if (camera) canvas->SetWorldCamera(camera);
    // Read from the blackout's constant, so a change made there moves this canvas as well.
    canvas->SetPlaneDistance(ScreenSwitchBlackout::kScreenPlaneDistance);
    Transform* root = canvas->transform();

    // ---- win screen
    RectTransform* win = UI::CreateElement("WinUI", root);
    win->Stretch();
    Transform* w = win->transform();
    m_WinUI = win->gameObject();
    // Starts fully transparent and is kept in a field, so its colour can be changed later. The
    // loss screen's counterpart gets its fixed 0.75 alpha at once and is not stored.
    m_Win_BlackBg = Dim("BlackBg", w, {0, 0, 0, 0});

    m_Win_TipBg = Picture("TipBg", w, "Result/Ribbon", {0, 370}, {620, 150});
    // The ribbon has to fill its 620 by 150 box, while the banner drawn over it keeps its
    // proportions.
    m_Win_TipBg->SetPreserveAspect(false);
    engine::Image* banner = Picture("Tip", w, "Result/WinBanner", {0, 380}, {460, 160});
    m_Win_Tip = banner->gameObject();
    Label("LevelCaption", banner->transform(), "LEVEL", "关卡", 24, kInk, {-50, 0}, {140, 40});
    m_Win_LevelText = Label("LevelText", banner->transform(), "1", "", 44, kGold, {60, 0}, {120, 60});

    // Slots run left to right at x = -150, 0 and 150, with the middle one raised to y = 250
    // against 225 for its neighbours. Index 0 is the left star.
    for (int i = 0; i < 3; ++i) {
        const float x = (i - 1) * 150.0f;
        const float y = i == 1 ? 250.0f : 225.0f;
        engine::Image* slot = Picture(("StarSlot" + std::to_string(i + 1)).c_str(), w, "Result/StarSlot", {x, y}, {130, 130});
        // The full star is a child of its slot and only the star is stored, so switching it off
        // leaves the empty slot visible.
        engine::Image* star = Picture("Star", slot->transform(), "UI/StarFull", {0, 0}, {118, 118});
        m_Win_Stars[static_cast<size_t>(i)] = star->gameObject();
    }

    engine::Image* scorePanel = Picture("ScoreBg", w, "Result/ScorePanel", {0, 80}, {400, 120});
    m_Win_ScoreBg = scorePanel->gameObject();
    Label("ScoreCaption", scorePanel->transform(), "SCORE", "得分", 22, kInk, {0, 28}, {200, 30});
    m_Win_ScoreText = Label("ScoreText", scorePanel->transform(), "0", "", 42, kGold, {0, -14}, {360, 56});

    // Same order as GameLogic::mComplimentCount: good, great, perfect. Reordering one without the
    // other would put counts under the wrong badge. GlobalData::CalculateLevelScore takes them the
    // other way round, perfect first.
    const char* badges[] = {"Compliments/Good", "Compliments/Great", "Compliments/Perfect"};
    for (int i = 0; i < 3; ++i) {
        engine::Image* badge =
            Picture(("Compliment" + std::to_string(i + 1)).c_str(), w, badges[i], {(i - 1) * 185.0f, -60}, {170, 76});
        // Badge and count are appended together, so index i means the same compliment in both
        // lists. Because they are appended rather than assigned, this relies on the screens being
        // built once per state object.
        m_Win_Compliments.push_back(badge->gameObject());
        m_Win_ComplimentCount.push_back(Label("Count", badge->transform(), "0", "", 30, kInk, {0, -58}, {120, 40}));
    }

    // The icon at -105 and the star at 105 flank the caption inside the 300 wide button. Being
    // children, they hide and show with it.
    engine::Button* watch = ScreenButton("WatchAdGet3StarsBtn", w, "UI/Button_Green", {0, -175}, {300, 92});
    Picture("VideoIcon", watch->transform(), "UI/Btn_Video", {-105, 0}, {60, 60});
    Label("Label", watch->transform(), "3 stars", "三星", 28, engine::Color::White(), {10, 0}, {150, 44});
    Picture("Star", watch->transform(), "UI/StarFull", {105, 0}, {50, 50});
    m_WatchAdGet3StarsBtn = Bind(watch, this, &GS_Result::OnClickWatchAdGet3StarsBtn);

    // Return and restart call the same handlers as the loss screen's buttons but are separate
    // objects, so each screen can show or hide its own.
    m_Win_ReturnBtn = Bind(ScreenButton("ReturnBtn", w, "UI/Btn_Home", {-170, -320}, {104, 104}), this, &GS_Result::OnReturnButton);
    m_Win_ContinueBtn =
        Bind(ScreenButton("ContinueBtn", w, "UI/Btn_Next", {0, -320}, {128, 128}), this, &GS_Result::OnContinueButton);
    m_Win_RestartBtn =
        Bind(ScreenButton("RestartBtn", w, "UI/Btn_Restart", {170, -320}, {104, 104}), this, &GS_Result::OnRestartButton);
    m_Win_GameCenterBtn = Bind(ScreenButton("GameCenterBtn", w, "UI/Btn_Leaderboard", {250, -440}, {80, 80}), this,
                               &GS_Result::OnClickGameCenterBtn);

    engine::Slider* progress = UI::CreateSlider("AutoNextProgress", w);
    // Display only: the player must not be able to drag the countdown bar.
    progress->SetInteractable(false);
    RectOf(progress)->SetSizeDelta({320, 22});
    RectOf(progress)->SetAnchoredPosition({0, -420});
    m_Win_AutoNextProgress = progress;

    UseItemTip* lockedTip = UseItemTip::Create("NextLevelLockedTip", w, "下一关未解锁提示", 1000);
    RectOf(lockedTip)->SetAnchoredPosition({0, -200});
    m_Win_NextLevelLockedTip = lockedTip;

    // ---- loss screen
    RectTransform* lose = UI::CreateElement("LoseUI", root);
    lose->Stretch();
    Transform* l = lose->transform();
    m_LoseUI = lose->gameObject();
    // Nothing needs this image later, so the returned pointer is dropped.
    Dim("BlackBg", l, {0, 0, 0, 0.75f});
    engine::Image* loseBanner = Picture("LoseBanner", l, "Result/LoseBanner", {0, 360}, {460, 160});
    Label("Caption", loseBanner->transform(), "FAILED", "失败", 40, kInk, {0, 8}, {300, 60});

    // This bubble and the bomb bubble below share one position and both start hidden. Whoever
    // shows the loss screen picks the one that fits the cause; with both active they would
    // overlap.
    engine::Image* wallTip = Picture("Tip1_HitWall", l, "UI/TipBubble", {0, 200}, {480, 110});
    wallTip->SetPreserveAspect(false);
    Picture("Icon", wallTip->transform(), "Result/HitWallIcon", {-180, 0}, {80, 80});
    Label("Text", wallTip->transform(), "A ball touched the wall!", "球碰到墙了！", 26, Color::FromBytes(30, 40, 70), {40, 0},
          {360, 60});
    m_Lose_Tip1_HitWall = wallTip->gameObject();
    engine::Image* bombTip = Picture("Tip1_HitBomb", l, "UI/TipBubble", {0, 200}, {480, 110});
    bombTip->SetPreserveAspect(false);
    Picture("Icon", bombTip->transform(), "Result/HitBombIcon", {-180, 0}, {80, 80});
    Label("Text", bombTip->transform(), "You hit a bomb!", "你击中了炸弹！", 26, Color::FromBytes(30, 40, 70), {40, 0},
          {360, 60});
    m_Lose_Tip1_HitBomb = bombTip->gameObject();

    // The continue offer. Its title and spin icon are common to three alternative groups, for
    // using a spin, buying spins and watching a video, which share the same position and size. One
    // group at a time is meant to be active.
    engine::Image* offer = Picture("UseItemTip", l, "UI/Panel_Large", {0, -20}, {500, 320});
    offer->SetPreserveAspect(false);
    Transform* o = offer->transform();
    m_Lose_UseItemTip = offer->gameObject();
    Label("Title", o, "Continue?", "继续游戏？", 36, kGold, {0, 110}, {400, 50});
    Picture("SpinIcon", o, "Items/Spin_Small", {-140, 10}, {110, 110});

    RectTransform* useSpin = Group("UseSpinItemUI", o, {60, -10}, {300, 200});
    // Positions add up through the parents: the group at {60, -10} and the text at {-150, -50}
    // give {-90, -60} in the panel. That is the lower right corner of the 110 wide spin icon
    // centred on {-140, 10}, so moving the group also means correcting this offset.
    m_Lose_SpinCountText = Label("SpinCount", useSpin->transform(), "0", "", 34, kGold, {-150, -50}, {80, 44});
    engine::Button* use = ScreenButton("UseSpinBtn", useSpin->transform(), "UI/Button_Green", {20, -40}, {240, 90});
    Label("Label", use->transform(), "Spin!", "旋转！", 32, engine::Color::White(), {0, 0}, {200, 50});
    // The result is ignored because the whole group is switched, not the button alone.
    Bind(use, this, &GS_Result::OnUseSpinItemToContinue);
    m_Lose_UseSpinItemUI = useSpin->gameObject();

    RectTransform* buy = Group("BuyItemUI", o, {60, -10}, {300, 200});
    engine::Button* shop = ScreenButton("BuyBtn", buy->transform(), "UI/Button_Orange", {20, -40}, {240, 90});
    Label("Label", shop->transform(), "Get spins", "获取道具", 30, engine::Color::White(), {0, 0}, {200, 50});
    // Opening the shop needs nothing from this state, so the lambda captures nothing and Bind is
    // not used. `this` is still passed as the listener's owner.
    shop->onClick().AddListener(this, [] { ShopMgr::Show(nullptr, nullptr); });
    m_Lose_BuyItemUI = buy->gameObject();

    RectTransform* adSpin = Group("AdSpinUI", o, {60, -10}, {300, 200});
    engine::Button* ad = ScreenButton("AdSpinBtn", adSpin->transform(), "UI/Button_Green", {20, -40}, {240, 90});
    Picture("VideoIcon", ad->transform(), "UI/Btn_Video", {-80, 0}, {56, 56});
    Label("Label", ad->transform(), "Free spin", "免费旋转", 28, engine::Color::White(), {30, 0}, {160, 50});
    Bind(ad, this, &GS_Result::OnAdContinueBtn);
    Label("Hint", adSpin->transform(), "Watch a video", "观看视频", 22, kInk, {20, 40}, {240, 36});
    m_Lose_AdSpinUI = adSpin->gameObject();

    m_Lose_ReturnBtn =
        Bind(ScreenButton("ReturnBtn", l, "UI/Btn_Home", {-120, -320}, {104, 104}), this, &GS_Result::OnReturnButton);
    m_Lose_RestartBtn =
        Bind(ScreenButton("RestartBtn", l, "UI/Btn_Restart", {120, -320}, {104, 104}), this, &GS_Result::OnRestartButton);

    // The pop-up lies over both screens.
    m_AwardPanel = GameResultAwardItemPanel::Create(root);

    // An object's own active flag is independent of its parent's, so activating the loss screen
    // later brings up no bubble and no offer group until each is switched on. The offer panel
    // itself, the stars and the compliment badges are not switched off here, so they must be set
    // before their screen is shown.
    m_Lose_Tip1_HitWall->SetActive(false);
    m_Lose_Tip1_HitBomb->SetActive(false);
    m_Lose_BuyItemUI->SetActive(false);
    m_Lose_UseSpinItemUI->SetActive(false);
    m_Lose_AdSpinUI->SetActive(false);
    // The screens go last, once everything inside them has been built and stored.
    m_WinUI->SetActive(false);
    m_LoseUI->SetActive(false);
}

}  // namespace game
