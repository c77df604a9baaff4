// The level record (stars, thresholds, level selection) and the ready state.
#include "PlayFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

using namespace game;
using engine::LogLevel;
using playtest::MapBall;
using playtest::PlayTest;

namespace {

// One point on the star scale: fewer balls left on the map means more stars.
struct StarCase {
    int ballsLeft;
    int stars;
};

class StarTest : public PlayTest, public ::testing::WithParamInterface<StarCase> {};

}  // namespace

TEST_P(StarTest, RemainingBallsGiveStars) {
    GameLogic::sLevelData.mStarBallCntRatio = {0.8f, 0.5f, 0.2f};
    auto* logic = engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
    // A static call that reaches the component just created, so it has to come after AddComponent.
    // It turns the ratios into ball counts: 50 times 0.8, 0.5 and 0.2 gives 40, 25 and 10.
    GameLogic::SetMapBallCount(50);
    EXPECT_EQ(logic->mStarBallCount, (std::array<int, 3>{40, 25, 10}));
    EXPECT_EQ(logic->mInitialBallCount, 50);
    logic->UpdateStars(GetParam().ballsLeft);
    EXPECT_EQ(logic->mCurStar, GetParam().stars);
}

// The values sit on both sides of each threshold, and a count equal to the threshold already earns
// the star: 26 gives one and 25 gives two. The first threshold makes no difference, as 41 and 40
// both give one.
INSTANTIATE_TEST_SUITE_P(Level, StarTest,
                         ::testing::Values(StarCase{41, 1}, StarCase{40, 1}, StarCase{26, 1}, StarCase{25, 2},
                                           StarCase{11, 2}, StarCase{10, 3}, StarCase{0, 3}));

TEST_F(PlayTest, ThresholdsTruncateInSinglePrecision) {
    GameLogic::sLevelData.mStarBallCntRatio = {0.35f, 0.7f, 0.99f};
    auto* logic = engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
    // The values before a map has reported its size.
    EXPECT_EQ(logic->mInitialBallCount, 10);
    EXPECT_EQ(logic->mCurStar, 0);
    GameLogic::SetMapBallCount(17);
    // The products are 5.95, 11.9 and 16.83, and the fraction is dropped; rounding would give 6,
    // 12 and 17.
    EXPECT_EQ(logic->mStarBallCount, (std::array<int, 3>{5, 11, 16}));
}

TEST_F(PlayTest, StarChangedIsFiredWhenTheCountMoves) {
    GameLogic::sLevelData.mStarBallCntRatio = {0.8f, 0.5f, 0.2f};
    auto* logic = engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
    GameLogic::SetMapBallCount(50);
    std::vector<std::string> seen;
    int key = 0;
    // The address of key identifies the handler, which is why the removal below can pass the same
    // address with no function. It must be removed before the test returns, since the lambda
    // refers to the local list.
    EventMgr::AddEventHandler("StarChanged", EventHandler::Make(&key, [&](const EventParam& p) {
                                  seen.push_back(std::any_cast<std::string>(p));
                              }));
    // With thresholds 40, 25 and 10 the stars go 1, 1, 2, 1, 1, 3 from a start of 0. Unchanged
    // values fire nothing, and the jump from 1 to 3 fires once.
    for (int left : {45, 44, 20, 30, 30, 5}) logic->UpdateStars(left);
    EXPECT_EQ(seen, (std::vector<std::string>{"Increase", "Increase", "Decrease", "Increase"}));
    EventMgr::RemoveEventHandler("StarChanged", EventHandler::Make(&key, nullptr));
}

TEST_F(PlayTest, UnknownLevelKeepsThePreviousSelection) {
    AddLevel();
    GameLogic::LoadLevelData(level);
    EXPECT_EQ(GameLogic::sLevelID, level);
    EXPECT_EQ(GameLogic::sLevelData.mMapName, "Reef");
    engine::LogCapture cap;
    GameLogic::LoadLevelData(999);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Can't find level for id:999"));
    // Id and record must both stay as they were, otherwise the selected level and its data would
    // disagree.
    EXPECT_EQ(GameLogic::sLevelID, level);
    EXPECT_EQ(GameLogic::sLevelData.mID, level);
}

TEST(ReadyLevelNumber, PadsToThreeDigits) {
    EXPECT_EQ(GS_Ready::FormatLevelNumber(7), "007");
    EXPECT_EQ(GS_Ready::FormatLevelNumber(42), "042");
    EXPECT_EQ(GS_Ready::FormatLevelNumber(100), "100");
    EXPECT_EQ(GS_Ready::FormatLevelNumber(123), "123");
}

TEST_F(PlayTest, ReadyStateDressesTheSceneAndPlaysOneSecondLater) {
    AddLevel();
    WriteMap({{EBallType::Color, EColorType::Red, 0, 0, 0}});
    engine::Resources::RegisterPrefab("SceneBg/Reef", [] { return engine::GameObject::Create("ReefBackground"); });
    // Three stars here and two on the next level make the total of "5" expected below.
    GlobalData::SetLevelStars(1, 3);
    GlobalData::SetLevelStars(2, 2);
    GameLogic::LoadLevelData(level);
    GlobalData::sCurLevel = level;

    auto* bgHolder = engine::GameObject::Create("SceneBg");
    // Moved away from the origin so that the local position check means something: a background
    // that kept its world position would sit at z -5 under the holder.
    bgHolder->transform()->SetPosition({0, 0, 5});
    auto* stars = engine::GameObject::Create("TotalStars")->AddComponent<engine::Text>();
    auto* number = engine::GameObject::Create("LevelNumber")->AddComponent<engine::Text>();
    BuildScene();
    // Assigned after BuildScene has made the component and before the first frame, in which the
    // ready state is entered and uses them.
    ready->m_SceneBg = bgHolder;
    ready->m_TotalStarText = stars->gameObject();
    ready->m_LevelNumber = number->gameObject();

    engine::LogCapture cap;
    Frames(3);
    ASSERT_EQ(CurrentState(), "Ready");
    engine::Transform* bg = bgHolder->transform()->Find("ReefBackground");
    ASSERT_NE(bg, nullptr) << "the level's background sits under the holder";
    EXPECT_EQ(bg->localPosition(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(stars->text(), "5");
    EXPECT_EQ(number->text(), "007");
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "UmengMgr.StartLevel(Level_7)"));

    // With the three frames above this makes about 57 frames, just short of the second; the next
    // 0.2 seconds carry it past.
    Seconds(0.9f);
    EXPECT_EQ(CurrentState(), "Ready");
    Seconds(0.2f);
    EXPECT_EQ(CurrentState(), "Game");
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "GameLogic:ChangeState to Game"));
}

TEST_F(PlayTest, ReadyStateWithoutTheBackgroundLogsAndStillPlays) {
    AddLevel();
    WriteMap({{EBallType::Color, EColorType::Red, 0, 0, 0}});
    GameLogic::LoadLevelData(level);
    // Changed after LoadLevelData, which would overwrite it. The map file goes by level number, so
    // just the background is missing.
    GameLogic::sLevelData.mMapName = "Nowhere";
    engine::LogCapture cap;
    BuildScene();
    Seconds(1.3f);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Didn't find resource at:SceneBg/Nowhere"));
    EXPECT_EQ(CurrentState(), "Game");
}
