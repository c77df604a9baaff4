/*
 * Copies a ball's kind, colour and slot numbers into a record and back; kind and colour return
 * through SetBallType, the slot numbers by plain assignment.
 */
#include "game/field/BallSignificantData.h"

#include "game/field/Ball.h"

namespace game {

BallSignificantData BallSignificantData::Create(const Ball& ball) {
    return {ball.mBallType, ball.mColorType, ball.mLayer, ball.mPhase, ball.mIndex};
}

void BallSignificantData::Restore(Ball& destBall) const {
    destBall.SetBallType(mBallType, mColorType);
    destBall.mLayer = mLayer;
    destBall.mPhase = mPhase;
    destBall.mIndex = mIndex;
}

}  // namespace game
