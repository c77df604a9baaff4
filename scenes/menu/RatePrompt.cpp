/*
 * Builds the rating dialog as one tree under a full-screen dimmer, then a RateMgr object next to
 * that tree, and connects the two. The manager gets the dimmer as its UI object, and the two
 * buttons call back into it. The caller receives the manager and reaches the dialog through
 * m_RateUI.
 */
#include "scenes/menu/RatePrompt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/audio/PlayButtonClickSound.h"
#include "game/data/StringMgr.h"
#include "game/services/RateMgr.h"
#include "game/ui/ScreenLabel.h"

using namespace engine;

namespace scenes {

namespace {

constexpr Color kText{0.92f, 0.97f, 1, 1};
constexpr Color kLight{1, 1, 1, 1};

Button* DialogButton(const char* name, Transform* parent, const char* sprite, const char* en, const char* cn, Vec2 pos) {
    // The language is read when the button is built, so the caption does not follow a later
    // change.
    const bool chinese = StaticData::StringMgr::IsChinese();
    Button* b = UI::CreateButton(name, parent, chinese ? cn : en, Resources::Load<Sprite>(sprite));
    auto* rect = RectTransform::Of(b->gameObject());
    rect->SetSizeDelta({210, 80});
    rect->SetAnchoredPosition(pos);
    if (Transform* label = b->transform()->Find("Text"))
        if (auto* t = label->gameObject()->GetComponent<Text>()) {
            t->SetFontSize(30);
            t->SetColor(kLight);
            t->SetBold(true);
        }
    b->gameObject()->AddComponent<game::PlayButtonClickSound>()->m_SoundName = "ButtonClick";
    return b;
}

}  // namespace

game::RateMgr* BuildRatePrompt(Transform* canvas) {
    // The window, stars and buttons all hang below this image, so switching it off hides the whole
    // dialog at once.
    Image* dim = UI::CreateImage("RateUI", canvas, Resources::Load<Sprite>("UI/White"), {0, 0.02f, 0.08f, 0.7f});
    RectTransform::Of(dim->gameObject())->Stretch();
    Transform* dimT = dim->transform();

    Image* window = UI::CreateImage("Window", dimT, Resources::Load<Sprite>("UI/Panel_Medium"));
    window->SetNativeSize();
    Transform* w = window->transform();
    Image* header = UI::CreateImage("Header", w, Resources::Load<Sprite>("UI/PanelHeader"));
    header->SetNativeSize();
    header->SetRaycastTarget(false);
    RectTransform::Of(header->gameObject())->SetAnchoredPosition({0, 220});
    game::ScreenLabel("Title", header->transform(), "Enjoying Orb Vortex?", "喜欢 Orb Vortex 吗?", 28, kLight, {0, 4},
                      {400, 80}, true);
    // The offset i - 2 centres the row: the five stars stand at x -120, -60, 0, 60 and 120.
    for (int i = 0; i < 5; ++i) {
        Image* star = UI::CreateImage("Star", w, Resources::Load<Sprite>("UI/StarFull_Small"));
        star->SetNativeSize();
        star->SetRaycastTarget(false);
        RectTransform::Of(star->gameObject())->SetAnchoredPosition({static_cast<float>(i - 2) * 60, 100});
    }
    Text* ask = game::ScreenLabel("Question", w, "If you like freeing the fish, please take a moment to rate the game. Thank you!",
                                  "如果您喜欢救出小鱼,请花一点时间为游戏评分。谢谢!", 26, kText, {0, 0}, {460, 130});
    // The text wants centring in its 460 by 130 box, whichever language fills it.
    ask->SetAlignment(TextAnchor::MiddleCenter);

    // The manager sits beside the dialog, so that hiding the dialog leaves it running.
    auto* mgr = GameObject::Create("RateMgr", canvas)->AddComponent<game::RateMgr>();
    mgr->m_RateUI = dim->gameObject();
    Button* yes = DialogButton("YesBtn", w, "UI/Button_Green", "Rate now", "去评分", {115, -150});
    // Mirrors the other button about the window's centre: at 210 wide, the two centres 230 apart
    // leave a gap of 20.
    Button* no = DialogButton("NoBtn", w, "UI/Button_Blue", "Later", "以后再说", {-115, -150});
    yes->onClick().AddListener(mgr, [mgr] { mgr->OnYesBtn(); });
    no->onClick().AddListener(mgr, [mgr] { mgr->OnNoBtn(); });
    return mgr;
}

}  // namespace scenes
