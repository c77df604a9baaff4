#pragma once
#include <array>
#include <cstdint>

#include "game/data/LevelData.h"
#include "game/flow/EGameResult.h"
#include "game/flow/LogicStateMachine.h"

namespace game {

// The game scene's state machine and the record of the level being played: which level, the star
// thresholds, the stars so far, the outcome, the compliments, the award and the score.
class GameLogic : public LogicStateMachine {
public:
    static inline GameLogic* mInstance = nullptr;
    // The level chosen for play and its record; both outlive the game scene.
    static inline int sLevelID = 0;
    static inline StaticData::LevelData sLevelData{};

    // Remaining burstable balls at or below which star 1, 2, 3 is earned.
    std::array<int, 3> mStarBallCount{};
    int mInitialBallCount = 10;
    int mCurStar = 0;
    EGameResult mGameResult = EGameResult::NotYet;
    // Compliments given this play: [0] "Compliment_1" (good), [1] "Compliment_2" (great),
    // [2] "Compliment_3" (perfect).
    std::array<int, 3> mComplimentCount{};
    uint16_t mAwardItemID = 0;
    uint16_t mAwardItemCount = 0;
    int mCurLevelScore = 0;

    // Selects a level for the next load of the game scene; an unknown id is logged and changes nothing.
    static void LoadLevelData(uint16_t levelID);
    // Star thresholds from the level's ratios and the burstable balls of the freshly loaded map.
    static void SetMapBallCount(int ballcount);
    // Stars for the number of burstable balls left; fires "StarChanged" when the count moves.
    void UpdateStars(int ballCount);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
