/*
 * Gives the current scene an EffectCreator filled with the name and factory of each shared effect
 * template, and connects it to the engine's particle systems.
 */
#include "scenes/game/EffectLibraryWiring.h"

#include "engine/core/GameObject.h"
#include "engine/particles/EffectLibrary.h"
#include "engine/particles/ParticleSystem.h"
#include "game/ui/EffectCreator.h"

namespace {

// The templates are parsed once per run; every game scene shares them.
const std::vector<engine::EffectLibrary::Entry>& Templates() {
    // Loaded on the first call rather than at program start; later scenes reuse the list.
    static const std::vector<engine::EffectLibrary::Entry> entries = engine::EffectLibrary::LoadFolder("Effects");
    return entries;
}

}  // namespace

void BuildEffectLibrary() {
    // The scaler is set on the class, so a later call simply replaces it with an equal one.
    game::EffectCreator::SetParticleScaler([](engine::GameObject* obj, float s) {
        for (auto* ps : obj->GetComponents<engine::ParticleSystem>()) ps->ScaleSize(s);
    });
    engine::GameObject* go = engine::GameObject::Create("EffectCreator");
    auto* creator = go->AddComponent<game::EffectCreator>();
    for (const auto& entry : Templates()) creator->m_PrefabConfig.push_back({entry.name, entry.factory});
}
