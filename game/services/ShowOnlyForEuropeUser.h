#pragma once
#include "engine/core/Component.h"
#include "game/flow/EventMgr.h"

namespace game {

// Shows its object only to users the native side reports as being in Europe ("IsInEurope").
class ShowOnlyForEuropeUser : public engine::Behaviour {
public:
    void OnIsInEurope(const EventParam& param);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
