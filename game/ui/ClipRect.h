#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class ClipObj;

// Marks a screen rectangle with its (invisible) sprite and clips the `clipRootObj` tree to it.
class ClipRect : public engine::Behaviour {
public:
    engine::Ptr<ClipObj> clipRootObj;
    bool disableUpdateFromStart = false;

    void UpdateClipRect();

    void Start() override;
};

}  // namespace game
