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
// planner choose a direction and turns it into a point to release the pointer at.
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

    // Where to release the pointer for a shot along `direction`: a point of that ray inside the play
    // area and off every interface control; `attempt` moves it when an earlier point was refused.
    static std::optional<engine::Vec2> AimPoint(engine::Vec2 launch, engine::Vec2 direction, int attempt);

private:
    const Lattice& LatticeFor(const game::GameMap& map);
    void CheckLastPrediction(const FieldModel& now);

    ShotPlanner mPlanner;
    int mMaxShots;
    bool mTrace;
    std::unique_ptr<Lattice> mLattice;
    float mLatticeDiameter = 0;

    int mShots = 0;
    int64_t mLastAskFrame = -100;
    int mRefusals = 0;
    bool mGaveUp = false;

    // The last decision, to compare with what followed.
    std::optional<ShotOutcome> mLastOutcome;
    std::vector<FieldModel::Cell> mLastCells;
    int mLastCount = 0;
    float mLastOmega = 0;
    int mLastFalling = 0;
    PredictionTally mTally;

    // With tracing, a frame hook follows the real flying ball for comparison.
    void WatchFlight();
    int mWatchHook = -1;
    int64_t mDecisionFrame = 0;
    int64_t mFlightFirstFrame = -1;
    int mFlightFrames = 0;
    engine::Vec2 mFlightEnd;
    std::vector<engine::Vec2> mFlightPath, mPredictedPath;
    std::vector<float> mFlightAngles, mPredictedAngles;
    bool mFlightStopped = false;
    float mSpinSeenAfter = -100;
    int64_t mSpinSeenFrame = 0;
    int mFramesAfterFlight = 0;
};

}  // namespace levelcheck
