#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace game {

// A decorative fish of the scene background: it swims back and forth at random around its starting
// height and darts away when the flying ball comes close.
class Fish : public engine::Behaviour {
public:
    engine::Vec3 mInitPos;
    engine::RoutineId mSwimCoroutine;
    bool mRushing = false;

    // Darts 2 units along x away from a danger inside its (grown) sprite box; once per 0.8 s.
    void Rush(engine::Vec3 dangrousPos);

    void Start() override;

private:
    engine::Routine Swim();
    void FaceRight(bool right);

    engine::Tween mMoveTween;
};

}  // namespace game
