/*
 * Builds a button out of a plain image: the image becomes the button's target graphic, then gets
 * its optional pressed look, its size and position, and a click sound. The caller receives the
 * button component and can attach its own click handling to it.
 */
#include "game/ui/ScreenButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/audio/PlayButtonClickSound.h"

namespace game {

engine::Button* ScreenButton(const char* name, engine::Transform* parent, const std::string& sprite, engine::Vec2 pos,
                             engine::Vec2 size) {
    using engine::Resources;
    using engine::Sprite;
    engine::Image* image = engine::UI::CreateImage(name, parent, Resources::Load<Sprite>(sprite));
    auto* b = image->gameObject()->AddComponent<engine::Button>();
    b->SetTargetGraphic(image);
    engine::SpriteState states;
    // The sprite "menu/ok" looks for "menu/ok_Pressed"; when nothing is loaded, the button keeps
    // its default transition.
    states.pressedSprite = Resources::Load<Sprite>(sprite + "_Pressed");
    if (states.pressedSprite) {
        b->SetTransition(engine::Selectable::Transition::SpriteSwap);
        b->SetSpriteState(states);
    }
    auto* rect = engine::RectTransform::Of(image->gameObject());
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(pos);
    image->gameObject()->AddComponent<PlayButtonClickSound>()->m_SoundName = "ButtonClick";
    return b;
}

}  // namespace game
