/*
 * Picks one sprite at random when the object starts and resizes the image to it; with no image or
 * an empty list, nothing changes.
 */
#include "game/ui/MenuStartBtnBg.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"

namespace game {

void MenuStartBtnBg::Start() {
    auto* image = GetComponent<engine::Image>();
    if (!image || m_BgSpriteList.empty()) return;
    int i = engine::Random::Range(0, static_cast<int>(m_BgSpriteList.size()));
    image->SetSprite(m_BgSpriteList[static_cast<size_t>(i)]);
    image->SetNativeSize();
}

}  // namespace game
