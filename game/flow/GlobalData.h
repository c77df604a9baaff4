#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace game {

// The player's progress for the whole run and across runs. Lives on the global objects root; all progress
// is class-wide so any screen can read it.
class GlobalData : public engine::Behaviour {
public:
    static constexpr int sMaxLevelCnt = 300;

    static inline GlobalData* mInstance = nullptr;
    static inline uint16_t sCurLevel = 1;
    static inline int sCurPassedLevel = 0;
    static inline std::string sSerialNumber;
    static inline std::array<int, sMaxLevelCnt> sLevelStars{};
    static inline std::array<int, sMaxLevelCnt> sLevelScore{};
    static inline bool sIsLoaded = false;

    static int GetLevelStars(int levelId);
    static void SetLevelStars(int levelId, int stars);
    static int GetLevelScore(int levelId);
    static void SetLevelScore(int levelId, int score);
    static int CalculateLevelScore(int starCnt, int perfectCnt, int greatCnt, int goodCnt);
    static bool UpdateLevelScore(int levelId, int starCnt, int perfectCnt, int greatCnt, int goodCnt);
    static int StarCount();
    static int TotalScore();
    static void Save();
    // Back to a new player's values (tests, the debug data wipe).
    static void ResetToDefaults();

    void Load();
    // Tells the player when the store could not be used as usual (notice board).
    static void ReportStore();
    void OnSceneChanged(const std::string& from, const std::string& to);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void WriteProgress();
    void ApplyCompensation();
    int mSceneListener = 0;
};

// Keeps the global objects root unique: a second one destroys its own object.
class GlobalConfig : public engine::Behaviour {
public:
    static inline GlobalConfig* mInstance = nullptr;
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
