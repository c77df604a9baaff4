#include "ShotPlanner.h"

#include <algorithm>
#include <cmath>

namespace levelcheck {

namespace {

constexpr double kBomb = -1e9;
constexpr double kWin = 1e6;
constexpr double kTip = 5e5;
constexpr double kBurst = 1e4;
constexpr double kDanger = -1e5;

}  // namespace

double ShotPlanner::Score(const ShotOutcome& o, const FieldModel& m) {
    if (o.kind == ShotOutcome::Kind::Bomb) return kBomb;
    if (o.bombGrazed) return kBomb / 2;  // as good as touching it
    if (o.kind == ShotOutcome::Kind::Win) return kWin - o.frames;  // quick shots leave the turn less to spoil
    // The tip costs the ball, but the next shot at the centre wins.
    if (o.kind == ShotOutcome::Kind::Tip)
        return kTip - o.frames - (m.queueCount <= 1 ? 400.0 * m.punishBallCount : 0.0);

    // A long flight trusts the foreseen turn for longer; balls still falling out of the cluster
    // may push it meanwhile, and then only short shots are to be trusted.
    double s = -(m.fallingBalls > 0 ? 3.0 : 0.2) * o.frames;
    const bool burst = o.kind == ShotOutcome::Kind::Attach && o.burst > 0;
    if (burst) {
        s += kBurst + 150.0 * (o.burst + o.falls) + 3000.0 * (o.starsAfter - m.stars) + 2500.0 * o.dangerCleared;
    } else if (o.kind == ShotOutcome::Kind::Attach && o.attached) {
        s += 60.0 * o.sameColourNeighbours - 30.0;  // every ball more brings the cluster nearer the walls
        if (o.danger) s += kDanger;
    } else {
        s -= 40;  // spent, lost, or stopped where no slot is free: a ball wasted
    }
    // The last colour of the queue fired without a burst brings punishment balls in at random places.
    if (!burst && m.queueCount <= 1) s -= 400.0 * m.punishBallCount;
    // A ball within a wall's reach loses the level once the turn carries it to the wall.
    s -= 2e5 * o.wallHitsAhead + 300.0 * o.zoneAfter;
    return s;
}

std::vector<ShotChoice> ShotPlanner::Fan(const FieldModel& model, const Lattice& lattice, game::EColorType color) const {
    ShotPredictor predictor(model, lattice);
    const int n = std::max(1, mOptions.candidates);
    std::vector<ShotChoice> fan;
    fan.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = n == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(n - 1);
        const float deg = mOptions.minAngleDeg + (mOptions.maxAngleDeg - mOptions.minAngleDeg) * t;
        const float rad = deg * engine::kDeg2Rad;
        ShotChoice c;
        c.direction = {std::cos(rad), std::sin(rad)};
        c.outcome = predictor.Predict(c.direction, color);
        c.score = Score(c.outcome, model);
        // A touch on the edge of counting: the shot is worth what the worse of both readings is.
        if (c.outcome.marginal) c.score = std::min(c.score, Score(predictor.Predict(c.direction, color, nullptr, true), model));
        fan.push_back(c);
    }
    return fan;
}

std::vector<double> ShotPlanner::Combined(const std::vector<ShotChoice>& fan) {
    // Half the own score and a quarter of each neighbour's: the prediction is only as good as the
    // centre's turn is foreseen, and a neighbour stands for a small error of it.
    std::vector<double> out(fan.size());
    for (size_t i = 0; i < fan.size(); ++i) {
        const double own = fan[i].score;
        const double left = i > 0 ? fan[i - 1].score : own;
        const double right = i + 1 < fan.size() ? fan[i + 1].score : own;
        out[i] = 0.5 * own + 0.25 * (left + right);
    }
    return out;
}

ShotChoice ShotPlanner::Choose(const FieldModel& model, const Lattice& lattice, game::EColorType color) const {
    std::vector<ShotChoice> fan = Fan(model, lattice, color);
    const std::vector<double> combined = Combined(fan);
    const size_t best = static_cast<size_t>(std::max_element(combined.begin(), combined.end()) - combined.begin());
    ShotChoice choice = fan[best];
    choice.score = combined[best];
    return choice;
}

}  // namespace levelcheck
