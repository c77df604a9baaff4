#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace game {

// Hooks to the platform's game-centre service: the leaderboard screen and score reports. This
// platform has no such service, so both hooks are empty; callers make them at the right moments.
class GameCenterMgr : public engine::Behaviour {
public:
    // The leaderboard of the total score.
    static constexpr const char* RankName = "com.marlowen.orbvortex.maxscore";

    static inline GameCenterMgr* mInstance = nullptr;

    static void ShowLeaderBoardUI();
    static void ReportScore(int64_t score, const std::string& leaderboardName);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
