#pragma once
#include "engine/core/Component.h"

namespace game {

// Sends a run that opened this scene first back to "Start", where the global objects are made.
class AutoReturnStartScene : public engine::Behaviour {
public:
    static constexpr const char* kGlobalRootName = "GlobalObjs";
    static constexpr const char* kStartScene = "Start";

    void Start() override;
};

}  // namespace game
