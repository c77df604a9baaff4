/*
 * Makes sure the scene has an event system with key navigation on the same object. Whatever exists
 * is reused, so the navigation is configured only when it is first added.
 */
#include "scenes/SceneInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/UI.h"
#include "game/scene/ScreenSwitchBlackout.h"

using namespace engine;

namespace {

// The focus frame's corners, in texture pixels, keep their size when the frame stretches.
constexpr float kFocusFrameBorder = 22;

}  // namespace

KeyNavigation* SceneInput::Ensure() {
    EventSystem* events = EventSystem::current();
    if (!events) events = UI::CreateEventSystem();
    if (auto* existing = events->gameObject()->GetComponent<KeyNavigation>()) return existing;
    auto* nav = events->gameObject()->AddComponent<KeyNavigation>();
    // A callback rather than a value, since the blackout can come and go after this setup.
    nav->m_Suspended = [] { return game::ScreenSwitchBlackout::IsShowing(); };
    // If the texture does not load, no highlight sprite is assigned here and the navigation is
    // returned all the same.
    if (auto texture = Resources::Load<Texture>("UI/FocusFrame"))
        nav->m_HighlightSprite = Sprite::Create(texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                                                {0.5f, 0.5f}, Sprite::kDefaultPixelsPerUnit,
                                                {kFocusFrameBorder, kFocusFrameBorder, kFocusFrameBorder, kFocusFrameBorder});
    return nav;
}
