#pragma once
#include <cstdint>

#include "game/field/BallTypes.h"

namespace game {

class Ball;

// What defines a ball in the field: kind, colour and slot. Map files load into these records and
// snapshots are made of them.
struct BallSignificantData {
    EBallType mBallType = EBallType::Color;
    EColorType mColorType = EColorType::Rand;
    int32_t mLayer = 0;
    int32_t mPhase = 0;
    int32_t mIndex = 0;

    static BallSignificantData Create(const Ball& ball);
    // Gives destBall this record's kind and colour (rebuilding its look) and slot numbers.
    void Restore(Ball& destBall) const;

    bool operator==(const BallSignificantData&) const = default;
};

}  // namespace game
