/*
 * Applies a one-time shift and scale when the object starts, provided the screen's aspect ratio,
 * not its pixel size, matches the configured shape.
 */
#include "game/ui/UIScaleForScreen.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace game {

bool UIScaleForScreen::MatchesScreen() const {
    if (m_WhenScreenWidth <= 0 || m_WhenScreenHeight <= 0) return false;
    float ratio = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    float w = static_cast<float>(m_WhenScreenWidth), h = static_cast<float>(m_WhenScreenHeight);
    // For 640×960, a 960×1440 screen matches through w / h and a 1440×960 one through h / w.
    return std::fabs(ratio - w / h) < 0.001f || std::fabs(ratio - h / w) < 0.001f;
}

void UIScaleForScreen::Start() {
    if (!MatchesScreen()) return;
    engine::Transform* t = transform();
    t->SetLocalPosition(t->localPosition() + m_PosDelta);
    t->SetLocalScale({m_Scale, m_Scale, m_Scale});
}

}  // namespace game
