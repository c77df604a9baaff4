#include "scenes/game/PlayControlsBuilder.h"

#include <initializer_list>

#include "engine/core/GameObject.h"
#include "engine/input/InputBindings.h"
#include "game/flow/GS_Game.h"
#include "game/shooting/DirKeyBinder.h"
#include "game/shooting/InputMgr.h"

using namespace engine;
using namespace game;

namespace {

// Bound once per run: rebinding would reset what the keys held across a scene change.
void BindButton(const char* name, std::initializer_list<KeyCode> keys) {
    if (InputBindings::FindButton(name)) return;
    for (KeyCode key : keys) InputBindings::BindButton(name, KeyChord{key});
}

}  // namespace

void PlayControlsBuilder::Build() {
    BindButton(GS_Game::kShootButton,
               {KeyCode::UpArrow, KeyCode::W, KeyCode::Space, KeyCode::Return, KeyCode::KeypadEnter, KeyCode::GamepadA});
    BindButton(GS_Game::kSpinButton, {KeyCode::Alpha1, KeyCode::Keypad1, KeyCode::GamepadX});
    BindButton(GS_Game::kLaserButton, {KeyCode::Alpha2, KeyCode::Keypad2, KeyCode::GamepadY});
    BindButton(GS_Game::kMenuButton, {KeyCode::GamepadStart});
    // The stick turns the aim through the platform's axis of the same name, read whenever the keys
    // leave the virtual axis at rest.
    if (!InputBindings::FindAxis(GS_Game::kAimAxis)) {
        AxisBinding stick;
        stick.name = GS_Game::kAimAxis;
        stick.gamepadAxis = GamepadAxis::LeftX;
        InputBindings::BindAxis(stick);
    }

    GameObject* obj = GameObject::Create("InputMgr");
    auto* keys = obj->AddComponent<DirKeyBinder>();
    auto* mgr = obj->AddComponent<InputMgr>();
    AxisInfo aim;
    aim.mAxisName = GS_Game::kAimAxis;
    aim.mPositiveKey = EDirKey::Right;
    aim.mNagativeKey = EDirKey::Left;
    mgr->axis = {aim};
    keys->m_InputMgr = mgr;
    // Arrows that walk a menu do not turn the aim behind it.
    keys->m_Suspended = [] { return GS_Game::mInstance && !GS_Game::mInstance->ClaimsKeys(); };
    keys->m_Keys = {{EDirKey::Left, KeyCode::LeftArrow},      {EDirKey::Left, KeyCode::A},
                    {EDirKey::Left, KeyCode::GamepadDpadLeft}, {EDirKey::Right, KeyCode::RightArrow},
                    {EDirKey::Right, KeyCode::D},             {EDirKey::Right, KeyCode::GamepadDpadRight}};
}
