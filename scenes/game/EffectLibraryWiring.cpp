#include "scenes/game/EffectLibraryWiring.h"

#include "engine/core/GameObject.h"
#include "game/ui/EffectCreator.h"

void BuildEffectLibrary() {
    engine::GameObject* go = engine::GameObject::Create("EffectCreator");
    go->AddComponent<game::EffectCreator>();
}
