#pragma once
#include <string>

#include "engine/core/Math.h"
#include "game/field/BallDictionary.h"
#include "game/field/BallSignificantData.h"

namespace game {

class Ball;

// A copy of a field's balls and centre position, independent of the ball objects (the editor's undo).
struct MapSnapshot {
    BallDictionary<std::string, BallSignificantData> mBalls;
    engine::Vec3 mBallCenterPos;

    // Adds the ball's record under its identifier; a second record for one identifier is refused
    // (logged), and false is returned.
    bool AddBall(const Ball& ball);
};

}  // namespace game
