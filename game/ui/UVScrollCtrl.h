#pragma once
#include "engine/core/Component.h"

namespace game {

// Scrolls the texture of its sprite ("_ScrollX", "_ScrollY"), wrapping within [−1, 1].
class UVScrollCtrl : public engine::Behaviour {
public:
    float speedX = 0;  // texture units per second
    float speedY = 0;
    float scrollPosX = 0;
    float scrollPosY = 0;
    bool stopped = false;

    // Stops; with reset the texture goes back to its origin. Either way the sprite shows it at once.
    void Stop(bool resetPos);
    void Stop() { Stop(true); }

    void Update() override;

    // Brings a scroll value back into [−1, 1] by whole units; 1 and −1 themselves stay.
    static float Wrap(float v);

private:
    void Apply();
};

}  // namespace game
