/*
 * Copies this component's enabled state to the listed objects, skipping entries whose object is
 * gone.
 */
#include "game/ui/ControlObjectActive.h"

#include "engine/core/GameObject.h"

namespace game {

void ControlObjectActive::OnEnable() { SetAll(true); }

void ControlObjectActive::OnDisable() { SetAll(false); }

void ControlObjectActive::SetAll(bool active) {
    for (auto& obj : objects)
        if (engine::GameObject* go = obj.get()) go->SetActive(active);
}

}  // namespace game
