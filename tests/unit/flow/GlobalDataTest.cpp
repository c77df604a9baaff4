/*
 * Tests the static progress data: stars and scores per level, how they are loaded from PlayerPrefs
 * when a GlobalData component starts, and when they are saved. The loading tests write raw
 * preferences first, then start the root and compare the static values. Statics outlive a test, so
 * the fixture resets them before and after and gives each test an empty store. The invite code
 * test at the end runs without the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/flow/GlobalData.h"
#include "game/tasks/SerialNumber.h"

using namespace engine;
using namespace game;

namespace {

class GlobalDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Init({.headless = true});
        // The process id in the name keeps test programs that run at the same time out of each
        // other's store.
        dir = std::filesystem::temp_directory_path() / ("ov-globaldata-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        PlayerPrefs::Open(dir / "prefs.sqlite");
        GlobalData::ResetToDefaults();
    }
    void TearDown() override {
        // The order matters: shutdown destroys the root, which saves, so the store must still be
        // open. The directory can go once the store is closed, and the reset comes last so that
        // nothing refills the statics.
        Engine::Shutdown();
        PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
        GlobalData::ResetToDefaults();
    }
    // Starts a global root with the progress store, as the start scene does.
    GlobalData* StartRoot() {
        GameObject* root = GameObject::Create("GlobalObjs");
        auto* data = root->AddComponent<GlobalData>();
        // The stored values are loaded during this step, so preferences have to be written before
        // StartRoot is called.
        Engine::Step(1 / 60.f);
        return data;
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(GlobalDataTest, StarsAndScoresNeverGoDownAndIgnoreOutOfRange) {
    GlobalData::SetLevelStars(5, 3);
    GlobalData::SetLevelStars(5, 2);
    EXPECT_EQ(GlobalData::GetLevelStars(5), 3);
    GlobalData::SetLevelScore(5, 400);
    GlobalData::SetLevelScore(5, 100);
    EXPECT_EQ(GlobalData::GetLevelScore(5), 400);
    // Valid levels run from 1 to 300. Outside that range a write is ignored and a read gives 0.
    for (int bad : {0, -1, 301}) {
        GlobalData::SetLevelStars(bad, 3);
        EXPECT_EQ(GlobalData::GetLevelStars(bad), 0);
        EXPECT_EQ(GlobalData::GetLevelScore(bad), 0);
    }
    GlobalData::SetLevelStars(300, 1);
    // Three stars from level 5 and one from level 300; the rejected writes add nothing.
    EXPECT_EQ(GlobalData::StarCount(), 4);
}

TEST_F(GlobalDataTest, ScoreFormulaAndNewBest) {
    EXPECT_EQ(GlobalData::CalculateLevelScore(3, 1, 2, 4), 355);
    // A first argument of 2 alone scores 200, which is stored. The equal and the lower result that
    // follow are refused, so both the level's score and the total stay at 200.
    EXPECT_TRUE(GlobalData::UpdateLevelScore(7, 2, 0, 0, 0));
    EXPECT_FALSE(GlobalData::UpdateLevelScore(7, 2, 0, 0, 0)) << "a tie is no new best";
    EXPECT_FALSE(GlobalData::UpdateLevelScore(7, 1, 0, 0, 0));
    EXPECT_EQ(GlobalData::GetLevelScore(7), 200);
    EXPECT_EQ(GlobalData::TotalScore(), 200);
}

TEST_F(GlobalDataTest, NewPlayerGetsDefaultsAndAnInviteCodeThatIsSaved) {
    LogCapture cap;
    StartRoot();
    EXPECT_EQ(GlobalData::sCurLevel, 1);
    EXPECT_EQ(GlobalData::sCurPassedLevel, 0);
    EXPECT_TRUE(GlobalData::sIsLoaded);
    EXPECT_TRUE(SerialNumber::Check(GlobalData::sSerialNumber));
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Game Data saved"));
    EXPECT_EQ(PlayerPrefs::GetString("SerialNumber"), GlobalData::sSerialNumber);
    // The flag is set even for a new player with no passed levels, so later starts skip the
    // compensation.
    EXPECT_TRUE(PlayerPrefs::GetBool("Level60_Compensation"));
}

TEST_F(GlobalDataTest, LoadRulesOldStarsGetAScoreAndCurLevelIsSixteenBits) {
    // 65536 is 2 to the power 16, so keeping the low 16 bits of 65548 leaves 12.
    PlayerPrefs::SetInt("CurLevel", 65536 + 12);
    // Level 4 has stars but no stored score, so loading gives it 200 for its two stars. Level 5
    // has a score and keeps its 130.
    PlayerPrefs::SetInt("StarCnt_4", 2);
    PlayerPrefs::SetInt("StarCnt_5", 1);
    PlayerPrefs::SetInt("LevelScore_5", 130);
    PlayerPrefs::SetString("SerialNumber", "123456");
    PlayerPrefs::Save();
    StartRoot();
    EXPECT_EQ(GlobalData::sCurLevel, 12);
    EXPECT_EQ(GlobalData::GetLevelScore(4), 200);
    EXPECT_EQ(GlobalData::GetLevelScore(5), 130);
    EXPECT_EQ(GlobalData::sSerialNumber, "123456") << "a stored code is kept";
}

TEST_F(GlobalDataTest, CompensationRunsOnceForPassedLevelsAboveSixty) {
    // With 65 as the last passed level, levels 61 to 65 are raised to three stars and 66 is left
    // alone. Level 63 has nothing stored and ends with 250 points, while 62 keeps its higher 900.
    PlayerPrefs::SetInt("CurPassedLevel", 65);
    PlayerPrefs::SetInt("StarCnt_61", 1);
    PlayerPrefs::SetInt("LevelScore_61", 250);
    PlayerPrefs::SetInt("StarCnt_62", 2);
    PlayerPrefs::SetInt("LevelScore_62", 900);
    PlayerPrefs::Save();
    StartRoot();
    for (int level = 61; level <= 65; ++level) EXPECT_EQ(GlobalData::GetLevelStars(level), 3) << level;
    EXPECT_EQ(GlobalData::GetLevelScore(63), 250);
    EXPECT_EQ(GlobalData::GetLevelScore(62), 900) << "scores only rise";
    EXPECT_EQ(GlobalData::GetLevelStars(66), 0);
    Engine::Shutdown();  // destroying the root saves
    Engine::Init({.headless = true});
    // Later starts leave them alone even if the stars were lowered in the store.
    PlayerPrefs::SetInt("StarCnt_64", 1);
    PlayerPrefs::Save();
    // Clears the statics, so the 1 read below can only come from the store.
    GlobalData::ResetToDefaults();
    StartRoot();
    EXPECT_EQ(GlobalData::GetLevelStars(64), 1);
}

TEST_F(GlobalDataTest, SavesOnSceneChangeExceptLeavingStart) {
    SceneManager::RegisterScene("Start", [] {});
    SceneManager::RegisterScene("Menu", [] {});
    SceneManager::LoadScene("Start");
    Engine::Step(1 / 60.f);
    GameObject* root = GameObject::Create("GlobalObjs");
    root->AddComponent<GlobalData>();
    // Keeps the root through both scene loads, so the same component sees each change.
    Object::DontDestroyOnLoad(root);
    Engine::Step(1 / 60.f);
    // Starts after the root's first step, because loading a new player's data logs the same "Game
    // Data saved" message.
    LogCapture cap;
    SceneManager::LoadScene("Menu");
    Engine::Step(1 / 60.f);
    EXPECT_FALSE(cap.Contains("Game Data saved")) << "leaving Start does not save";
    SceneManager::LoadScene("Start");
    Engine::Step(1 / 60.f);
    EXPECT_TRUE(cap.Contains("Game Data saved"));
}

TEST(SerialNumberTest, GeneratedCodesPassAndMalformedOnesFail) {
    for (int i = 0; i < 200; ++i) {
        std::string sn = SerialNumber::Generate();
        ASSERT_EQ(sn.size(), 6u);
        EXPECT_TRUE(SerialNumber::Check(sn)) << sn;
    }
    // Wrong lengths, a letter and a minus sign fail on their form. "100000" has six digits and
    // still fails, so the digits themselves are checked too.
    for (const char* bad : {"", "12345", "1234567", "12a456", "-12345", "100000"}) EXPECT_FALSE(SerialNumber::Check(bad)) << bad;
    LogCapture cap;
    SerialNumber::Check("700000");
    EXPECT_TRUE(cap.Contains("SerialNumber.Check:700000 True"));
}
