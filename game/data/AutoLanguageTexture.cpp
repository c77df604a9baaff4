/*
 * Swaps in the English sprites once at start: a SpriteRenderer comes first, together with its
 * SpriteButton, and only without one is the UI Image set, along with a Button that uses sprite
 * swapping.
 */
#include "game/data/AutoLanguageTexture.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/SpriteButton.h"

namespace game {

void AutoLanguageTexture::Start() {
    if (auto* renderer = GetComponent<engine::SpriteRenderer>()) {
        renderer->SetSprite(spriteEN);
        if (auto* button = GetComponent<SpriteButton>()) {
            button->normalSprite = spriteEN;
            button->downSprite = spritePressedEN;
        }
        return;
    }
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    auto* button = GetComponent<engine::Button>();
    if (button && button->transition() == engine::Selectable::Transition::SpriteSwap) {
        // Edits a copy and sets it back, so other fields of the state are kept.
        engine::SpriteState states = button->spriteState();
        states.highlightedSprite = spriteHilightedEN;
        states.pressedSprite = spritePressedEN;
        states.disabledSprite = spriteDisabledEN;
        button->SetSpriteState(states);
    }
    image->SetSprite(spriteEN);
    // The native size follows the sprite, so this comes after SetSprite.
    image->SetNativeSize();
}

}  // namespace game
