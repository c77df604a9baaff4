#pragma once
#include <vector>

#include "FieldModel.h"
#include "Lattice.h"
#include "ShotPredictor.h"
#include "engine/core/Math.h"
#include "game/field/BallTypes.h"

namespace levelcheck {

struct PlannerOptions {
    int candidates = 121;  // directions in the fan
    float minAngleDeg = 8;    // from the positive x axis; the fan spans the upper half-plane
    float maxAngleDeg = 172;
};

struct ShotChoice {
    engine::Vec2 direction;  // unit, from the launch point
    ShotOutcome outcome;
    double score = 0;
};

// Chooses a shot: predicts every direction of a fan and keeps the best by a score in which reaching
// the centre after the first star beats a large burst with falls, which beats attaching next to the
// own colour, which beats anything else; a bomb is never touched and growing into a wall's reach is
// avoided. A direction is judged together with its two neighbours in the fan, so that a shot whose
// neighbour would touch a bomb, or which wins only on a razor's edge, gives way to a safer one.
class ShotPlanner {
public:
    explicit ShotPlanner(PlannerOptions options = {}) : mOptions(options) {}

    ShotChoice Choose(const FieldModel& model, const Lattice& lattice, game::EColorType color) const;
    // Every direction of the fan with its prediction (in fan order).
    std::vector<ShotChoice> Fan(const FieldModel& model, const Lattice& lattice, game::EColorType color) const;

    static double Score(const ShotOutcome& outcome, const FieldModel& model);

private:
    // Each direction's score blended with its neighbours'.
    static std::vector<double> Combined(const std::vector<ShotChoice>& fan);

    PlannerOptions mOptions;
};

}  // namespace levelcheck
