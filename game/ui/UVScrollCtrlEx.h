#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// UVScrollCtrl with one speed vector: scrolls the texture of its sprite ("_ScrollX", "_ScrollY"), or,
// when the renderer is marked as a mesh, its material's main texture offset.
class UVScrollCtrlEx : public engine::Behaviour {
public:
    engine::Vec2 speed;         // texture units per second
    engine::Vec2 scrollVector;  // where the texture is now, each axis within [−1, 1]
    bool stopped = false;
    // Write the main texture offset instead of the sprite shader's scroll values.
    bool onMesh = false;

    void Stop(bool resetPos);
    void Stop() { Stop(true); }

    void Update() override;

private:
    void Apply();
};

}  // namespace game
