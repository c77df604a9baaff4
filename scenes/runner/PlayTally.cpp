/*
 * Watches one play through the game's singletons. Observe is to be called once per frame and adds
 * to the running tallies, while Report combines those with whatever state the singletons hold when
 * it is called. Singletons that don't exist are skipped, leaving their report fields at the
 * defaults.
 */
#include "scenes/runner/PlayTally.h"

#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/data/StaticDataMgr.h"
#include "game/field/BallCenter.h"
#include "game/field/GameMap.h"
#include "game/flow/GS_Game.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GlobalData.h"
#include "game/flow/MenuMgr.h"
#include "game/items/ItemMgr.h"
#include "game/shooting/PunishBall.h"
#include "game/tasks/UnlockMgr.h"

using namespace engine;
using namespace game;

namespace {

const char* ResultName(EGameResult r) {
    switch (r) {
        case EGameResult::Win: return "Win";
        case EGameResult::Lose: return "Lose";
        default: return "NotYet";
    }
}

}  // namespace

void PlayTally::Observe() {
    ++mFrames;
    GS_Game* play = GS_Game::mInstance;
    if (!play) return;
    bool flying = static_cast<bool>(play->mFlyBall);
    // Counts the moment a ball starts flying, not the frames it flies: a flight seen in frames 10
    // to 25 is one shot.
    if (flying && !mWasFlying) ++mShots;
    mWasFlying = flying;
    // Punishment balls stay for many frames, so their instance IDs go into a set and each counts
    // once.
    for (auto& p : play->mPunishBalls)
        if (p) mPunishSeen.insert(p->GetInstanceID());
    ObserveTurn();
}

// Sums the frame-to-frame turns, so whole revolutions count.
void PlayTally::ObserveTurn() {
    GS_Game* play = GS_Game::mInstance;
    BallCenter* center = play->mMap ? play->mMap->GetCenter() : nullptr;
    // Leaves mLastAngle alone, so the next frame with a centre is measured from the last angle
    // seen.
    if (!center) return;
    const double angle = center->transform()->eulerAngles().z;
    if (mLastAngle) {
        // Takes the shorter way round, above -180 and up to 180. From 350 to 10 the raw difference
        // is -340, which becomes +20.
        double d = std::fmod(angle - *mLastAngle, 360.0);
        if (d > 180) d -= 360;
        if (d <= -180) d += 360;
        mCenterAngle += d;
    }
    mLastAngle = angle;
}

ScenarioReport PlayTally::Report() const {
    ScenarioReport r;
    r.frames = mFrames;
    r.shots = mShots;
    r.punishBalls = static_cast<int>(mPunishSeen.size());
    r.centerAngle = mCenterAngle;
    GameLogic* logic = GameLogic::mInstance;
    if (logic) {
        r.result = ResultName(logic->mGameResult);
        r.stars = logic->mCurStar;
        if (logic->mGameResult == EGameResult::Win) r.score = logic->mCurLevelScore;
        r.awardItemID = logic->mAwardItemID;
        r.awardItemCount = logic->mAwardItemID ? logic->mAwardItemCount : 0;
    }
    if (ItemMgr* items = ItemMgr::mInstance)
        for (int id : {static_cast<int>(ItemMgr::SpinItemID), static_cast<int>(ItemMgr::LaserItemID)})
            r.itemCounts[id] = items->GetItemCnt(id);
    // Being unlocked is not enough: after the last level in the table there is no next one to
    // open.
    r.nextLevelOpen = UnlockMgr::IsLevelOpen(GlobalData::sCurLevel + 1) &&
                      StaticData::StaticDataMgr::mInstance().mLevelDataMap.ContainsKey(
                          static_cast<uint16_t>(GlobalData::sCurLevel + 1));
    r.scene = SceneManager::ActiveSceneName();
    if (MenuMgr::mInstance) r.menuState = MenuMgr::mInstance->CurStateName();
    r.level = GlobalData::sCurLevel;
    if (GS_Game* play = GS_Game::mInstance) {
        if (logic && logic->mGameResult == EGameResult::Lose) r.loseReason = play->mGameLoseReason;
        if (GameMap* map = play->mMap.get()) {
            r.ballsLeft = map->GetComboableBallCount();
            r.ballCount = map->GetBallCount();
        }
    }
    return r;
}
