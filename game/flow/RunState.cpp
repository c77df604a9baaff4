/*
 * Returns statics scattered over several classes to their starting values one by one. Nothing
 * finds them automatically, so a new class-wide value belonging to a run needs its own line here,
 * or it carries over into the next run.
 */
#include "game/flow/RunState.h"

#include "game/data/StaticDataMgr.h"
#include "game/flow/GS_Result.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GlobalData.h"
#include "game/flow/MenuMgr.h"
#include "game/services/RateMgr.h"
#include "game/ui/NoticeBoard.h"
#include "game/ui/ShowFPS.h"
#include "game/ui/SpriteButton.h"

namespace game {

void RunState::Reset() {
    GlobalData::ResetToDefaults();
    GameLogic::sLevelID = 0;
    GameLogic::sLevelData = {};
    GS_Result::mWinCount = 0;
    MenuMgr::sJumpToLevelPageAtStartup = false;
    SpriteButton::curHotControlState = 0;
    NoticeBoard::Clear();
    RateMgr::mMenuSceneEnterCount = 0;
    ShowFPS::mLastFps = 0;
    StaticData::StaticDataMgr::mInstance().Clear();
}

}  // namespace game
