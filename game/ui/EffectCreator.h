#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/ui/EffectPrefabConfig.h"

namespace engine {
class GameObject;
}

namespace game {

// The library of visual effects that game code asks for by name. The scene builder fills m_PrefabConfig;
// the names become usable when the object starts.
class EffectCreator : public engine::Behaviour {
public:
    using Template = std::function<engine::GameObject*()>;
    // Scales the particle systems carried by one object (not its children) by a factor.
    using ParticleScaler = std::function<void(engine::GameObject*, float)>;

    static inline EffectCreator* mInstance = nullptr;

    std::vector<EffectPrefabConfig> m_PrefabConfig;
    std::map<std::string, Template, std::less<>> mPrefabDic;

    // A new instance of the effect registered under `name`; null when the name is unknown or there is
    // no library. The caller places it and decides its life.
    static engine::GameObject* CreateEffect(std::string_view name);
    // Scales an effect's particles for the screen shape: 1 on a 2:3 portrait and a 3:2 landscape screen.
    static void ScaleEffectAccordingToScreenRatio(engine::GameObject* effect);
    static float ScreenRatioScale();
    // Scales the particle systems of the object and of every descendant by s.
    static void ScaleEffect(engine::GameObject* object, float s);

    // The particle module installs how one object's systems are scaled; without it scaling does nothing.
    static void SetParticleScaler(ParticleScaler scaler);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline ParticleScaler sParticleScaler;
};

}  // namespace game
