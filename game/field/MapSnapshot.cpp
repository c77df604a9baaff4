/*
 * Files a ball's record under the identifier built from its layer, phase and index, and reports
 * whether that identifier was still free.
 */
#include "game/field/MapSnapshot.h"

#include "engine/core/Log.h"
#include "game/field/Ball.h"
#include "game/field/GameMap.h"

namespace game {

bool MapSnapshot::AddBall(const Ball& ball) {
    std::string id = GameMap::BallID(ball.mLayer, ball.mPhase, ball.mIndex);
    if (!mBalls.insert(id, BallSignificantData::Create(ball))) {
        engine::Log::Error("Ball ID already exists:" + id);
        return false;
    }
    return true;
}

}  // namespace game
