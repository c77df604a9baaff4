#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// Registers its object with DynamicObjMgr under `keyName` from its start until it is destroyed.
class DynamicObj : public engine::Behaviour {
public:
    std::string keyName;

    void Start() override;
    void OnDestroy() override;

private:
    std::string mRegisteredKey;
};

}  // namespace game
