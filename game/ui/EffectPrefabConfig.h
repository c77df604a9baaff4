#pragma once
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

// One entry of the effect library: a name and the template that makes the effect.
struct EffectPrefabConfig {
    std::string m_EffectName;
    std::function<engine::GameObject*()> m_Prefab;
};

}  // namespace game
