/*
 * Plays out what happens around a shot: the queue running empty, punishment balls flying in, balls
 * and shots reaching the walls, and the continue by spin. Level and map are written first, because
 * entering the play state loads them. From there some tests call the handlers of the play state
 * directly with a ball put in place by hand, and others let frames run so that physics and timers
 * do the work. The field, the game result and the current state are then read back.
 */
#include "engine/platform/PlayerPrefs.h"
#include "game/items/ItemMgr.h"
// Turns, punishment balls, wall losses, lost shots and the continue by spin.
#include <cmath>

#include "PlayFixture.h"
#include "engine/core/Log.h"
#include "game/shooting/PunishBall.h"

using namespace game;
using engine::LogLevel;
using playtest::MapBall;
using playtest::PlayTest;

namespace {

constexpr EBallType C = EBallType::Color;
constexpr EColorType Red = EColorType::Red, Blue = EColorType::Blue, Green = EColorType::Green;

}  // namespace

// The red shot and the single red ball make only two, so nothing bursts and the empty queue brings
// in as many balls as the level's addBallCount asks for.
TEST_F(PlayTest, EmptyQueueAfterAShotWithoutBurstThrowsPunishmentBalls) {
    AddLevel({0.8f, 0.5f, 0.2f}, /*addBallCount=*/3);
    WriteMap({{C, Red, 0, 0, 0}, {C, Blue, 0, 3, 0}, {C, Green, 0, 1, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());

    // Without a shooter the queue reads as empty.
    Land(Red, "1_0_0", "0_0_0");
    ASSERT_EQ(play->PunishBallsInFlight(), 3);
    for (const auto& pb : play->mPunishBalls) {
        EXPECT_EQ(pb->gameObject()->name(), "PunishBall");
        EXPECT_EQ(pb->gameObject()->layer(), engine::Layers::NameToLayer("FlyBall"));
        EXPECT_TRUE(pb->mBall->mIsFlyBall);
        const engine::Vec3 p = pb->transform()->position();
        // Nine tenths of the way from the centre to a wall: inside the screen, outside the cluster.
        EXPECT_LT(std::fabs(p.x), 3.2f);
        EXPECT_LT(std::fabs(p.y), 4.8f);
        // The nearest walls are 3.2 from the centre, and nine tenths of that is 2.88, so even the
        // closest starting point lies beyond 2.5.
        EXPECT_GT(p.Length(), 2.5f);
        const engine::Vec3 v = pb->mVelocity.Normalized();
        // The centre is at the origin, so the position is also the direction away from it. A dot
        // product of -1 means the velocity points exactly the other way.
        EXPECT_NEAR(engine::Vec3::Dot(v, p.Normalized()), -1.0f, 1e-3f) << "flies at the centre";
    }

    // A second empty-queue call while they fly throws nothing more.
    play->AddPunishBallsAddFillShooter();
    EXPECT_EQ(play->PunishBallsInFlight(), 3);

    const int before = Map()->GetBallCount();
    Seconds(1.5f);
    EXPECT_EQ(play->PunishBallsInFlight(), 0);
    EXPECT_LE(Map()->GetBallCount() - before, 3) << "each lands in a free slot or is dropped";
    // Finding no object by that name shows that dropped balls are destroyed too, and not just
    // taken off the list.
    EXPECT_EQ(engine::GameObject::Find("PunishBall"), nullptr);
}

TEST_F(PlayTest, LandedPunishmentBallJoinsTheFieldInItsFreeSlot) {
    AddLevel({0.8f, 0.5f, 0.2f}, /*addBallCount=*/1);
    WriteMap({{C, Red, 0, 0, 0}, {C, Blue, 0, 3, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());
    play->AddPunishBallsAddFillShooter();
    ASSERT_EQ(play->PunishBallsInFlight(), 1);
    engine::Ptr<PunishBall> pb = play->mPunishBalls[0];
    // Copied now, because the punishment ball is destroyed after it lands and its colour has to be
    // compared with the new field ball.
    const EColorType color = pb->mBall->mColorType;

    // Stopped in the free slot 1_0_0 against 0_0_0.
    pb->mVelocity = {};
    pb->transform()->SetPosition(SlotWorld("1_0_0"));
    play->OnPunishBallHitBall(pb.get(), At("0_0_0")->gameObject());
    // The ball leaves the list within the call, while its object is only seen to be gone after the
    // next frame. Code that counts balls in flight therefore does not have to wait for the
    // destruction.
    EXPECT_EQ(play->PunishBallsInFlight(), 0);
    ASSERT_NE(At("1_0_0"), nullptr);
    EXPECT_EQ(At("1_0_0")->mBallType, EBallType::Color);
    EXPECT_EQ(At("1_0_0")->mColorType, color);
    Frames(1);
    EXPECT_FALSE(pb);
    EXPECT_EQ(play->PunishBallsInFlight(), 0);
    EXPECT_FALSE(play->mAnimating) << "no burst test follows a punishment ball";
}

TEST_F(PlayTest, PunishmentBallThatMissesEverythingIsDropped) {
    AddLevel({0.8f, 0.5f, 0.2f}, /*addBallCount=*/1);
    WriteMap({{C, Red, 0, 0, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());
    play->AddPunishBallsAddFillShooter();
    ASSERT_EQ(play->PunishBallsInFlight(), 1);
    engine::Ptr<PunishBall> pb = play->mPunishBalls[0];
    pb->transform()->SetPosition(SlotWorld("1_0_0"));
    // A null field ball means that nothing was hit. The ball sits at the free slot 1_0_0, where it
    // could have attached, so the missing hit is the only reason for dropping it.
    play->OnPunishBallHitBall(pb.get(), nullptr);
    EXPECT_EQ(Map()->GetBallCount(), 1);
    Frames(1);
    EXPECT_FALSE(pb);
}

TEST_F(PlayTest, BurstNeverThrowsPunishmentBalls) {
    AddLevel({0.8f, 0.5f, 0.2f}, /*addBallCount=*/3);
    WriteMap({{C, Red, 0, 0, 0}, {C, Red, 0, 0, 1}, {C, Blue, 0, 3, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());
    Land(Red, "1_0_0", "0_0_0");
    Seconds(1.0f);
    EXPECT_EQ(play->PunishBallsInFlight(), 0);
}

// The only ball is a stone. Its red value does not count as a colour in play, so there is none to
// give a punishment ball and none is thrown, although the level asks for three.
TEST_F(PlayTest, NoColourLeftThrowsNoPunishment) {
    AddLevel({0.8f, 0.5f, 0.2f}, /*addBallCount=*/3);
    WriteMap({{EBallType::Stone, Red, 0, 0, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());
    play->AddPunishBallsAddFillShooter();
    EXPECT_EQ(play->PunishBallsInFlight(), 0);
}

namespace {

// removed and lost are separate outcomes: a new ball is taken away without a loss, an old one
// stays and loses the game, and during an animation neither happens.
struct WallTouchCase {
    const char* name;
    float liveTime;
    bool animating;
    bool removed;
    bool lost;
};

class WallTouchTest : public PlayTest, public ::testing::WithParamInterface<WallTouchCase> {};

}  // namespace

TEST_P(WallTouchTest, FieldBallAtAWall) {
    const WallTouchCase& c = GetParam();
    AddLevel();
    WriteMap({{C, Blue, 0, 0, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());

    // 7_1_4 lies on the x axis at 3.12, overlapping the right wall.
    Ball* ball = Map()->CreateANewBall(C, Red, 7, 1, 4);
    ASSERT_NE(ball, nullptr);
    // Age and animation flag are set before the first frame, so they are already in place when the
    // physics reports the touch.
    ball->mLiveTime = c.liveTime;
    play->mAnimating = c.animating;
    engine::LogCapture cap;
    Frames(3);
    // Without this check the case that expects no reaction would also pass if the ball had never
    // touched the wall.
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "BallHitWall")) << "the physics reported the touch";

    EXPECT_EQ(At("7_1_4") == nullptr, c.removed);
    EXPECT_EQ(logic->mGameResult, c.lost ? EGameResult::Lose : EGameResult::NotYet);
    EXPECT_EQ(EffectCount("HitWall") > 0, c.lost);
    if (!c.lost) return;
    EXPECT_EQ(play->mGameLoseReason, "HitWall");
    Seconds(0.6f);
    EXPECT_EQ(CurrentState(), "Result");
    EXPECT_EQ(result->mEntries, std::vector<std::string>{"HitWall"});
}

INSTANTIATE_TEST_SUITE_P(Turns, WallTouchTest,
                         ::testing::Values(WallTouchCase{"NewBallVanishes", 0.0f, false, true, false},
                                           WallTouchCase{"OldBallLoses", 1.0f, false, false, true},
                                           WallTouchCase{"DuringBurstOrSpin", 1.0f, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct LostCase {
    const char* name;
    engine::Vec3 pos;
    float flyTime;
    bool lost;
};

class LostShotTest : public PlayTest, public ::testing::WithParamInterface<LostCase> {};

}  // namespace

// Both conditions must hold: far enough outside and long enough in flight. Height 10.0 is lost and
// 9.5 is not, so the distance limit lies between them, and the flight times 6.0 and 4.0 enclose
// the time limit in the same way.
TEST_P(LostShotTest, ShotFarBeyondAWallIsLost) {
    const LostCase& c = GetParam();
    AddLevel({0.8f, 0.5f, 0.2f}, /*addBallCount=*/2);
    WriteMap({{EBallType::Spliting, Red, 0, 3, 0}, {C, Blue, 0, 0, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());
    Frames(10);  // the walls have taken their places

    FlyBall* fly = MakeFlyBall(Red, c.pos);
    fly->mFlyTime = c.flyTime;
    Frames(2);
    EXPECT_EQ(!play->mFlyBall, c.lost);
    EXPECT_EQ(play->PunishBallsInFlight(), c.lost ? 2 : 0) << "a lost shot advances the queue";
    // The splitting ball would have grown a third ball in a new turn. A shot that ends at a wall
    // does run that turn, so the two endings must be kept apart.
    EXPECT_EQ(Map()->GetBallCount(), 2) << "but runs no new turn";
}

INSTANTIATE_TEST_SUITE_P(Turns, LostShotTest,
                         ::testing::Values(LostCase{"AboveTop", {0, 10.0f, 0}, 6.0f, true},
                                           LostCase{"LeftOfLeft", {-8.5f, 0, 0}, 6.0f, true},
                                           LostCase{"NotFarEnough", {0, 9.5f, 0}, 6.0f, false},
                                           LostCase{"NotLongEnough", {0, 10.0f, 0}, 4.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Loses on a bomb first and then continues from the result state. The spin must clear the loss,
// remove the shot that was left behind, and throw off only the balls beyond 2.24 from the centre.
TEST_F(PlayTest, ContinueBySpinThrowsOffTheBallsThatCouldReachAWall) {
    AddLevel();
    // The walls are 3.2 from the centre: 0.7 of that is 2.24. Layer-4 corners lie 2.4 out, layer-2
    // corners 1.6.
    WriteMap({{EBallType::Bomb, Red, 0, 0, 0}, {C, Blue, 2, 0, 0}, {C, Blue, 2, 3, 0}, {C, Green, 4, 1, 0},
              {C, Green, 4, 4, 0}, {C, Red, 0, 3, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay(false, /*freeze=*/false));
    ASSERT_FLOAT_EQ(Map()->mMinCenterWallDistance, 3.2f);

    Land(Red, "1_0_0", "0_0_0");  // a bomb
    Seconds(0.7f);
    ASSERT_EQ(CurrentState(), "Result");
    ASSERT_TRUE(play->mFlyBall) << "a bomb hit leaves the shot in place";

    // The continue spends a spin item; a new player owns one.
    StaticData::ItemData spin;
    // Item data and the preferences store are set up before the item manager is created, and the
    // frame after that lets it start and hand out the first spin item.
    spin.mID = game::ItemMgr::SpinItemID;
    spin.mMaxUseCntPerLevel = 1;
    StaticData::StaticDataMgr::mInstance().mItemDataMap.Add(spin);
    engine::PlayerPrefs::Open(resourceDir / "prefs.sqlite");
    engine::GameObject::Create("Items")->AddComponent<game::ItemMgr>();
    Frames(1);
    ASSERT_EQ(game::ItemMgr::mInstance->GetItemCnt(game::ItemMgr::SpinItemID), 1);

    logic->ChangeState("Game", "UseSpinToContinue");
    Frames(2);
    ASSERT_EQ(CurrentState(), "Game");
    EXPECT_EQ(game::ItemMgr::mInstance->GetItemCnt(game::ItemMgr::SpinItemID), 0);
    EXPECT_FALSE(play->mFlyBall);
    EXPECT_EQ(logic->mGameResult, EGameResult::NotYet);
    EXPECT_EQ(play->mGameLoseReason, "");
    EXPECT_FALSE(Body()->freezeRotation());
    EXPECT_TRUE(play->mAnimating);
    EXPECT_EQ(EffectCount("Spin"), 1);
    // These are the six balls of the map; the shot that hit the bomb never attached.
    EXPECT_EQ(Map()->GetBallCount(), 6) << "nothing thrown off before full speed";

    Seconds(1.0f);
    EXPECT_GT(Body()->angularVelocityRadians(), 30.0f);
    EXPECT_EQ(At("4_1_0"), nullptr);
    EXPECT_EQ(At("4_4_0"), nullptr);
    // The layer-2 balls at 1.6 are within the limit and stay, and so does the bomb that caused the
    // loss.
    for (const char* id : {"0_0_0", "2_0_0", "2_3_0", "0_3_0"}) EXPECT_NE(At(id), nullptr) << id;

    // The limit of 1200 frames makes a spin that never ends fail the next check instead of hanging
    // the test.
    for (int i = 0; i < 1200 && play->mAnimating; ++i) Frames(1);
    EXPECT_FALSE(play->mAnimating);
    EXPECT_NEAR(Body()->angularVelocityRadians(), 0.0f, 1e-4f);
    EXPECT_EQ(logic->mGameResult, EGameResult::NotYet) << "wall touches while spinning are no loss";
}

TEST_F(PlayTest, StateEntryLoadsTheLevelAndStartsTheClusterTurning) {
    AddLevel({0.8f, 0.5f, 0.2f});
    WriteMap({{C, Red, 0, 0, 0}, {EBallType::Stone, Red, 0, 1, 0}, {EBallType::Bomb, Red, 0, 2, 0}, {C, Blue, 0, 3, 0},
              {C, Green, 0, 4, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay(false, /*freeze=*/false));
    EXPECT_EQ(engine::GameObject::Find("GameMap"), Map()->gameObject());
    EXPECT_EQ(Map()->mMapName, std::to_string(level));
    EXPECT_EQ(logic->mInitialBallCount, 3) << "stones and bombs cannot burst";
    // With three burstable balls the shares 0.8, 0.5 and 0.2 give 2.4, 1.5 and 0.6, which are
    // rounded down to 2, 1 and 0.
    EXPECT_EQ(logic->mStarBallCount, (std::array<int, 3>{2, 1, 0}));
    Frames(5);
    // A push of 3 to 5 at (0, 1): clockwise.
    EXPECT_LT(Body()->angularVelocityRadians(), 0.0f);
}

TEST_F(PlayTest, PanelsAndHandlersFollowTheState) {
    AddLevel();
    WriteMap({{C, Red, 0, 0, 0}});
    auto* up = engine::GameObject::Create("UpPanel");
    auto* down = engine::GameObject::Create("DownPanel");
    // The scene is built by hand here, because the panels have to be assigned before the play
    // state is entered. That way they can be seen hidden first and shown afterwards.
    BuildScene();
    play->m_UpPanelUI = up;
    play->m_DownPanelUI = down;
    Frames(2);
    EXPECT_FALSE(up->activeSelf());
    EXPECT_EQ(EventMgr::HandlerCount("BallHitWall"), 0u);
    GameLogic::LoadLevelData(level);
    Seconds(1.2f);
    ASSERT_EQ(CurrentState(), "Game");
    EXPECT_TRUE(up->activeSelf());
    EXPECT_TRUE(down->activeSelf());
    // Exactly one handler each: none would mean the event is ignored, and two would mean it is
    // handled twice.
    EXPECT_EQ(EventMgr::HandlerCount("BallHitWall"), 1u);
    EXPECT_EQ(EventMgr::HandlerCount("AddStar"), 1u);
    EXPECT_EQ(EventMgr::HandlerCount("BallWillCollide"), 1u);
    // Leaving play must undo what entering did. A handler left behind would still react to wall
    // touches in the result state and be doubled on the next entry.
    logic->ChangeState("Result");
    Frames(2);
    EXPECT_FALSE(up->activeSelf());
    EXPECT_EQ(EventMgr::HandlerCount("BallHitWall"), 0u);
}
