/*
 * Keeps mInstance on the component enabled last; a component that is disabled clears it only if
 * still registered.
 */
#include "game/services/GameCenterMgr.h"

namespace game {

void GameCenterMgr::ShowLeaderBoardUI() {}

void GameCenterMgr::ReportScore(int64_t /*score*/, const std::string& /*leaderboardName*/) {}

void GameCenterMgr::OnEnable() { mInstance = this; }

void GameCenterMgr::OnDisable() {
    if (mInstance == this) mInstance = nullptr;
}

}  // namespace game
