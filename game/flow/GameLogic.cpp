/*
 * Records the level being played and turns the number of burstable balls left into stars.
 * LoadLevelData fills static fields that outlive the scene; SetMapBallCount then needs those
 * ratios and a live instance to compute the thresholds, and UpdateStars compares the balls left
 * with them.
 */
#include "game/flow/GameLogic.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/data/StaticDataMgr.h"
#include "game/flow/EventMgr.h"

namespace game {

void GameLogic::Awake() { mInstance = this; }

void GameLogic::OnDestroy() {
    // Another instance may already have registered itself, and its pointer must survive this one's
    // end.
    if (mInstance == this) mInstance = nullptr;
}

void GameLogic::LoadLevelData(uint16_t levelID) {
    const StaticData::LevelData* level = StaticData::StaticDataMgr::mInstance().mLevelDataMap.Find(levelID);
    if (!level) {
        engine::Log::Error("Can't find level for id:" + std::to_string(levelID));
        return;
    }
    sLevelID = levelID;
    sLevelData = *level;
}

void GameLogic::SetMapBallCount(int ballcount) {
    if (!mInstance) return;
    mInstance->mInitialBallCount = ballcount;
    for (int i = 0; i < 3; ++i) {
        // Single precision, truncated toward zero: 0.35 of 17 is 5.
        const float product = sLevelData.mStarBallCntRatio[i] * static_cast<float>(ballcount);
        mInstance->mStarBallCount[i] = static_cast<int>(product);
    }
}

void GameLogic::UpdateStars(int ballCount) {
    const int old = mCurStar;
    // With thresholds 10, 5 and 2, four balls left meet the first two and give 2 stars. Twelve
    // left meet none, but the floor below still gives 1. As mCurStar starts at 0, the first call
    // therefore fires "Increase".
    const int reached = static_cast<int>(
        std::count_if(mStarBallCount.begin(), mStarBallCount.end(), [&](int threshold) { return threshold >= ballCount; }));
    mCurStar = std::max(1, reached);
    if (mCurStar != old) EventMgr::FireEvent("StarChanged", std::string(old < mCurStar ? "Increase" : "Decrease"));
}

}  // namespace game
