#pragma once
#include <cstdint>
#include <optional>
#include <set>

#include "scenes/runner/ScenarioReport.h"

// The tallies of one play, kept frame by frame — frames, shots, punishment balls, the cluster's turn —
// and the report they end in with the play's state. The scenario runner, the replay recorder and the
// replay player all report through it, so a replay ends with the report of the play it recorded.
class PlayTally {
public:
    // After each frame.
    void Observe();
    int64_t frames() const { return mFrames; }
    ScenarioReport Report() const;

private:
    void ObserveTurn();

    int64_t mFrames = 0;
    int mShots = 0;
    bool mWasFlying = false;
    std::set<uint64_t> mPunishSeen;
    std::optional<double> mLastAngle;
    double mCenterAngle = 0;
};
