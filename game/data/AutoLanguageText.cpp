/*
 * Sets textEN once at start; a UI Text wins over a TextMesh, and an object with neither is left
 * alone.
 */
#include "game/data/AutoLanguageText.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

namespace game {

void AutoLanguageText::Start() {
    if (auto* text = GetComponent<engine::Text>())
        text->SetText(textEN);
    else if (auto* mesh = GetComponent<engine::TextMesh>())
        mesh->SetText(textEN);
}

}  // namespace game
