#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lattice.h"
#include "ShotPlanner.h"
#include "engine/core/Math.h"

namespace game {
class GameMap;
}

namespace levelcheck {

// How well the predictions matched what the game then did (for tuning the predictor).
struct PredictionTally {
    int checked = 0;  // shots whose prediction could be compared
    int right = 0;
};

// The player: asked by the scenario runner for each shot, it reads the live play scene, lets the
// planner choose a direction and turns it into a point to release the pointer at. A frame hook
// watches the flying ball, so that a release the game did not take is known as such; with tracing
// it also writes each prediction next to what the game then did to stderr.
class LevelBot {
public:
    explicit LevelBot(PlannerOptions planner = {}, int maxShots = 400, bool trace = false);
    ~LevelBot();
    LevelBot(const LevelBot&) = delete;
    LevelBot& operator=(const LevelBot&) = delete;

    // The scenario runner's shot policy: a world point, or nothing to stop (stuck or out of shots).
    std::optional<engine::Vec2> NextShot();

    bool gaveUp() const { return mGaveUp; }
    const PredictionTally& tally() const { return mTally; }

    // Where to release the pointer for a shot along `direction`: a point of that ray off every
    // interface control; `attempt` moves it along the ray when an earlier point was refused.
    static std::optional<engine::Vec2> AimPoint(engine::Vec2 launch, engine::Vec2 direction, int attempt);

private:
    const Lattice& LatticeFor(const game::GameMap& map);
    void OnFrame();
    void TraceDecision(const FieldModel& model, const ShotChoice& choice) const;
    void CheckLastPrediction(const FieldModel& now);

    ShotPlanner mPlanner;
    int mMaxShots;
    bool mTrace;
    std::unique_ptr<Lattice> mLattice;
    float mLatticeDiameter = 0;
    int mFrameHook = -1;

    int mShots = 0;
    int mRefusals = 0;
    bool mGaveUp = false;
    bool mFlew = false;  // a flying ball was seen since the last decision
    int mWaitedFrames = 0;

    // The last decision and the real flight after it, to compare with the prediction.
    std::optional<ShotOutcome> mLastOutcome;
    std::vector<FieldModel::Cell> mLastCells;
    int64_t mLastFrame = 0;  // the engine's frame at the last decision
    std::vector<float> mLastAngles;  // foreseen, by frames ahead
    int mFlightFrames = 0;
    float mFlightAngle = 0;  // the centre's angle in the last frame the flying ball was seen
    bool mLossShown = false;
    bool mWallSpy = false;
    PredictionTally mTally;
};

}  // namespace levelcheck
