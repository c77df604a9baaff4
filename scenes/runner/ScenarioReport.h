#pragma once
#include <cstdint>
#include <map>
#include <string>

// What a headless run of one level ended with.
struct ScenarioReport {
    std::string result = "NotYet";  // "Win", "Lose" or "NotYet"
    std::string loseReason;
    int stars = 0;
    int score = 0;
    int ballsLeft = 0;  // burstable balls still in the field
    int ballCount = 0;
    int shots = 0;
    int64_t frames = 0;
    int punishBalls = 0;
    double centerAngle = 0;  // degrees the cluster turned since play began, counter-clockwise positive
    int awardItemID = 0;
    int awardItemCount = 0;
    std::map<int, int> itemCounts;  // item id -> count owned at the end
    bool nextLevelOpen = false;
    std::string scene;      // the active scene at the end
    std::string menuState;  // "Start", "Level", or empty outside the menu
    int level = 0;          // the current level

    std::string ToJson() const;
};
