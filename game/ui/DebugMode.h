#pragma once
#include "engine/core/Component.h"

namespace game {

// While a DebugMode component is enabled in any scene the developer's debug flag is set.
class DebugMode : public engine::Behaviour {
public:
    static inline bool IsDebugMode = false;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
