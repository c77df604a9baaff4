/*
 * Assembles the main menu as a tree of UI objects under a state object and wires its buttons.
 * Build makes the state object inactive, adds the Menu_Start that the helpers need, then hangs a
 * camera-space canvas beneath it and fills that from back to front. Start, leaderboard and quit
 * clicks go to Menu_Start methods, while the setting buttons carry their own switch components and
 * bypass the state. The returned struct holds plain pointers to the state and the UI root, both
 * part of the object tree under the menu's machine.
 */
#include "scenes/menu/MainMenuScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/audio/SoundBtn.h"
#include "game/flow/ColorSymbolsBtn.h"
#include "game/flow/MenuMgr.h"
#include "game/flow/Menu_Start.h"
#include "game/ui/ScreenButton.h"
#include "game/ui/ScreenLabel.h"
#include "game/ui/SettingSwitch.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/runner/ReplayRecorder.h"

using namespace engine;
using namespace game;

namespace {

constexpr Color kInk{1.0f, 0.97f, 0.86f, 1.0f};
constexpr Color kSoftInk{0.75f, 0.9f, 1.0f, 0.85f};
// Behind the map's and the shop's layers, in front of nothing else.
constexpr float kPlaneDistance = 9.0f;
// The bottom row's round buttons.
constexpr float kRowStep = 104;
constexpr Vec2 kRowButton{104, 104};

// Puts both anchors on one point of the parent, so the element keeps its own size and its anchored
// position is an offset from that point.
RectTransform* Anchored(Component* c, Vec2 anchor) {
    RectTransform* rect = RectTransform::Of(c->gameObject());
    rect->SetAnchors(anchor, anchor);
    return rect;
}

// Registers the listener under the state and calls the given member function on it. Returning the
// button lets a call wrap its creation, as BuildStartButton does. The state pointer is captured
// raw, so the state must outlive any click.
template <typename Fn>
Button* Bind(Button* button, Menu_Start* state, Fn fn) {
    button->onClick().AddListener(state, [state, fn] { (state->*fn)(); });
    return button;
}

void BuildBackground(Transform* root) {
    Image* bg = UI::CreateImage("MenuBg", root, Resources::Load<Sprite>("Menu/MenuBg"));
    RectTransform::Of(bg->gameObject())->Stretch();
    bg->SetRaycastTarget(false);
    Image* title = UI::CreateImage("Title", root, Resources::Load<Sprite>("Menu/Title"));
    title->SetRaycastTarget(false);
    title->SetNativeSize();
    // Measured from the top centre, the title keeps its 230-unit drop on a taller canvas.
    Anchored(title, {0.5f, 1.0f})->SetAnchoredPosition({0, -230});
}

void BuildStartButton(Transform* root, Menu_Start* state) {
    Button* start = Bind(ScreenButton("StartBtn", root, "UI/Button_Green", {0, -20}, {320, 120}), state,
                         &Menu_Start::OnStartBtn);
    Text* label = ScreenLabel("Text", start->transform(), "PLAY", "开始游戏", 44, kInk, {0, 4}, {300, 100}, true);
    // The label lies over the button, so it is taken out of hit testing and leaves the taps to the
    // button below.
    label->SetRaycastTarget(false);
}

// A music or sound switch: a UI button showing its switch's state.
void BuildSwitch(const char* name, Transform* parent, bool music, Vec2 pos) {
    const char* on = music ? "UI/Btn_MusicOn" : "UI/Btn_SoundOn";
    const char* off = music ? "UI/Btn_MusicOff" : "UI/Btn_SoundOff";
    Button* button = ScreenButton(name, parent, on, pos, kRowButton);
    // Tinting gives the press feedback without swapping sprites, which leaves the picture free to
    // show on or off.
    button->SetTransition(Selectable::Transition::ColorTint);
    auto* sw = button->gameObject()->AddComponent<SoundBtn>();
    sw->m_IsMusic = music;
    sw->m_ImageSoundOn = Resources::Load<Sprite>(on);
    sw->m_ImageSoundOff = Resources::Load<Sprite>(off);
    button->onClick().AddListener(sw, [sw] { sw->OnButtonClicked(); });
}

// A stored on/off setting: a round button with the art "UI/Btn_<art>On" or "...Off" for its state.
template <typename Switch = SettingSwitch>
Switch* BuildSettingSwitch(const char* name, Transform* parent, const std::string& art, Vec2 pos) {
    Button* button = ScreenButton(name, parent, "UI/Btn_" + art + "Off", pos, kRowButton);
    button->SetTransition(Selectable::Transition::ColorTint);
    // The type put here must offer m_ImageOn, m_ImageOff and OnButtonClicked, as SettingSwitch
    // does; a type without them fails to compile.
    auto* sw = button->gameObject()->AddComponent<Switch>();
    sw->m_ImageOn = Resources::Load<Sprite>("UI/Btn_" + art + "On");
    sw->m_ImageOff = Resources::Load<Sprite>("UI/Btn_" + art + "Off");
    button->onClick().AddListener(sw, [sw] { sw->OnButtonClicked(); });
    return sw;
}

void BuildBottomRow(Transform* root, Menu_Start* state) {
    RectTransform* row = UI::CreateElement("BottomRow", root);
    row->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    row->SetSizeDelta({620, 120});
    row->SetAnchoredPosition({0, 150});
    Transform* r = row->transform();
    // Six round buttons, evenly spaced across the 640-pixel screen.
    auto at = [](int i) { return Vec2{(i - 2.5f) * kRowStep, 0}; };
    // With the 2.5 offset the six places are symmetric: index 0 gives -2.5 * 104 = -260 and index
    // 5 gives 260. A different number of buttons needs a new offset, (count - 1) / 2.
    BuildSwitch("MusicBtn", r, true, at(0));
    BuildSwitch("SoundBtn", r, false, at(1));
    BuildSettingSwitch<ColorSymbolsBtn>("SymbolsBtn", r, "Symbols", at(2));
    auto* replays = BuildSettingSwitch("ReplaysBtn", r, "Replays", at(3));
    // The general switch reaches its setting through this getter and setter pair. Both are set
    // while the state object is still inactive.
    replays->m_IsOn = &ReplayRecorder::KeepReplays;
    replays->m_SetOn = &ReplayRecorder::SetKeepReplays;
    Bind(ScreenButton("LeaderboardBtn", r, "UI/Btn_Leaderboard", at(4), kRowButton), state,
         &Menu_Start::OnClickGameCenterBtn);
    Bind(ScreenButton("QuitBtn", r, "UI/Btn_Quit", at(5), kRowButton), state, &Menu_Start::OnQuitBtn);
}

// Returns the lower label, created empty, for the state to keep in m_SerialNumber; the caption
// above it is fixed.
Text* BuildSerialNumber(Transform* root) {
    RectTransform* box = UI::CreateElement("SerialNumberBox", root);
    box->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    box->SetSizeDelta({400, 70});
    box->SetAnchoredPosition({0, 50});
    ScreenLabel("SerialCaption", box->transform(), "Invite code", "邀请码", 18, kSoftInk, {0, 16}, {400, 30});
    return ScreenLabel("SerialNumber", box->transform(), "", "", 24, kInk, {0, -12}, {400, 36}, true);
}

}  // namespace

MainMenuScreen MainMenuScreen::Build(const MenuSceneParts& parts) {
    MainMenuScreen screen;
    GameObject* stateObj = GameObject::Create(MenuMgr::kMainMenuState, parts.machine);
    // Built asleep: the state wakes when the menu first enters it, with every field set by then.
    stateObj->SetActive(false);
    screen.state = stateObj->AddComponent<Menu_Start>();
    screen.state->mStateName = MenuMgr::kMainMenuState;

    Canvas* canvas = UI::CreateCanvas("MainMenuCanvas", CanvasRenderMode::ScreenSpaceCamera, stateObj->transform());
    canvas->SetWorldCamera(parts.camera);
    canvas->SetPlaneDistance(kPlaneDistance);
    RectTransform* root = UI::CreateElement("MainMenuUI", canvas->transform());
    root->Stretch();
    Transform* r = root->transform();

    // Siblings draw in order of creation, so the full-screen picture has to come first or it would
    // cover the buttons.
    BuildBackground(r);
    BuildStartButton(r, screen.state);
    BuildBottomRow(r, screen.state);
    screen.state->m_SerialNumber = BuildSerialNumber(r);
    screen.state->m_UIRoot = root->gameObject();
    screen.uiRoot = root->gameObject();
    return screen;
}
