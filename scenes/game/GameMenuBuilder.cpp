#include "scenes/game/GameMenuBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/audio/SoundBtn.h"
#include "game/flow/ColorSymbolsBtn.h"
#include "game/flow/GS_Game.h"
#include "game/scene/GameMenuBtn.h"
#include "game/ui/ControlObjectActive.h"
#include "game/ui/TransThisButton.h"
#include "scenes/SceneInput.h"
#include "scenes/common/HowToPlayPanel.h"

using namespace engine;
using namespace game;

namespace {

// Under the right end of the upper panel, beside the score bar; the sub-buttons hang below it.
constexpr float kUpPanelHalfHeight = 65;
constexpr Vec2 kMenuBtnPos{272, -93};
constexpr float kMenuBtnScale = 0.56f;
constexpr float kSubBtnScale = 0.6f;
constexpr float kSubBtnStep = 68;

Button* IconButton(const std::string& name, Transform* parent, const char* sprite, Vec2 pos, float scale) {
    Image* image = UI::CreateImage(name, parent, Resources::Load<Sprite>(sprite));
    image->SetNativeSize();
    // Presses on the transparent corners fall through to the field.
    image->gameObject()->AddComponent<TransThisButton>();
    auto* rect = RectTransform::Of(image->gameObject());
    rect->SetAnchoredPosition(pos);
    image->transform()->SetLocalScale({scale, scale, 1});
    auto* button = image->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(image);
    return button;
}

SoundBtn* SwitchButton(const std::string& name, Transform* parent, bool music, Vec2 pos) {
    Button* button = IconButton(name, parent, music ? "UI/Btn_MusicOn" : "UI/Btn_SoundOn", pos, kSubBtnScale);
    auto* sound = button->gameObject()->AddComponent<SoundBtn>();
    sound->m_IsMusic = music;
    sound->m_ImageSoundOn = Resources::Load<Sprite>(music ? "UI/Btn_MusicOn" : "UI/Btn_SoundOn");
    sound->m_ImageSoundOff = Resources::Load<Sprite>(music ? "UI/Btn_MusicOff" : "UI/Btn_SoundOff");
    button->onClick().AddListener(sound, [sound] { sound->OnButtonClicked(); });
    return sound;
}

ColorSymbolsBtn* SymbolsButton(Transform* parent, Vec2 pos) {
    Button* button = IconButton("SymbolsBtn", parent, "UI/Btn_SymbolsOff", pos, kSubBtnScale);
    auto* sw = button->gameObject()->AddComponent<ColorSymbolsBtn>();
    sw->m_ImageOn = Resources::Load<Sprite>("UI/Btn_SymbolsOn");
    sw->m_ImageOff = Resources::Load<Sprite>("UI/Btn_SymbolsOff");
    button->onClick().AddListener(sw, [sw] { sw->OnButtonClicked(); });
    return sw;
}

}  // namespace

void GameMenuBuilder::Build(Transform* upPanel, Transform* front, GameObject* logic) {
    // In front of the field, but under the shop and the other windows of the front canvas; shown and
    // hidden with the upper panel, whose centre it shares.
    RectTransform* root = UI::CreateElement("GameMenu", front);
    root->SetAnchors({0.5f, 1}, {0.5f, 1});
    root->SetSizeDelta({0, 0});
    root->SetAnchoredPosition({0, -kUpPanelHalfHeight});
    root->transform()->SetAsFirstSibling();
    upPanel->gameObject()->AddComponent<ControlObjectActive>()->objects = {root->gameObject()};
    Transform* rootT = root->transform();

    // Listed farthest first: the last, right under the menu button, is the one the others fold into.
    auto below = [](int steps) { return Vec2{kMenuBtnPos.x, kMenuBtnPos.y - kSubBtnStep * static_cast<float>(steps)}; };
    SoundBtn* music = SwitchButton("MusicBtn", rootT, true, below(5));
    SoundBtn* sound = SwitchButton("SoundBtn", rootT, false, below(4));
    ColorSymbolsBtn* symbols = SymbolsButton(rootT, below(3));
    Button* help = IconButton("HelpBtn", rootT, "UI/Btn_Help", below(2), kSubBtnScale);
    Button* map = IconButton("MapBtn", rootT, "UI/Btn_Map", below(1), kSubBtnScale);

    Button* menuBtn = IconButton("GameMenuBtn", rootT, "UI/Btn_Menu", kMenuBtnPos, kMenuBtnScale);
    auto* menu = menuBtn->gameObject()->AddComponent<GameMenuBtn>();
    menu->m_SubMenuBtns = {music->gameObject(), sound->gameObject(), symbols->gameObject(), help->gameObject(),
                           map->gameObject()};
    menuBtn->onClick().AddListener(menu, [menu] { menu->ToggleSubmenu(); });

    scenes::HowToPlayPanel panel = scenes::HowToPlayPanel::Build(front, false);
    help->onClick().AddListener(help, [panel, menu] {
        panel.Show();
        menu->ToggleSubmenu();
    });
    // Keys that open the menu land on its button first (under the rules it is out of reach, and the
    // navigation starts from the top of the screen).
    Ptr<Button> menuBtnRef = menuBtn;
    SceneInput::Ensure()->m_FirstTarget = [menuBtnRef]() -> Component* { return menuBtnRef.get(); };
    GS_Game* play = logic ? logic->GetComponentInChildren<GS_Game>(true) : nullptr;
    if (!play) return;
    map->onClick().AddListener(play, [play] { play->OnReturnBtn(); });
    // Esc closes the rules when they are open, else folds the menu out or back.
    Ptr<GameMenuBtn> menuRef = menu;
    play->m_MenuShown = [panel, menuRef] { return panel.IsShown() || (menuRef && menuRef->mSubMenuVisible); };
    play->m_OnBackKey = [panel, menuRef] {
        if (panel.IsShown())
            panel.Hide();
        else if (GameMenuBtn* m = menuRef.get())
            m->ToggleSubmenu();
    };
}
