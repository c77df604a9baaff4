// How a shot that stops against the field is resolved: attach, burst, fall, ice, bombs, compliments,
// and the shots that end at a wall or at the centre.
#include <set>

#include "PlayFixture.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shooting/PunishBall.h"

using namespace game;
using engine::LogLevel;
using playtest::MapBall;
using playtest::PlayTest;

namespace {

constexpr EBallType C = EBallType::Color;
constexpr EColorType Red = EColorType::Red, Blue = EColorType::Blue, Green = EColorType::Green;

// Records the arguments of "StarChanged".
struct StarEvents {
    // Keeps every argument in the order it arrived, so a test can compare the whole sequence and
    // notice a second event as well as a missing one.
    std::vector<std::string> seen;
    StarEvents() {
        // The callback captures this object, so it must be taken out of the event manager before
        // the object dies. The destructor does that with a handler made from the same owner and a
        // null callback, which means the owner alone has to identify the registration.
        EventMgr::AddEventHandler("StarChanged", EventHandler::Make(this, [this](const EventParam& p) {
                                      seen.push_back(std::any_cast<std::string>(p));
                                  }));
    }
    ~StarEvents() { EventMgr::RemoveEventHandler("StarChanged", EventHandler::Make(this, nullptr)); }
};

// One shot against a small map. The strings are slot ids, written layer_x_y from the last three
// numbers of a MapBall: land is the slot where the shot stops, hit is the field ball it touches. A
// burst case must list the landing slot in gone too, because the number of Combo effects is
// checked against the size of that list.
struct BurstCase {
    const char* name;
    std::vector<MapBall> map;
    std::string land, hit;
    std::vector<std::string> gone, stay;
    bool bursts;
};

class BurstTest : public PlayTest, public ::testing::WithParamInterface<BurstCase> {};

}  // namespace

// Checks one shot in three stages: directly after the landing, one frame later, and after the
// burst has had time to play out. The same table row drives both outcomes, so each effect, star
// and animation check has an expected value for the case without a burst as well.
TEST_P(BurstTest, GroupOfThreeOrMoreBursts) {
    const BurstCase& c = GetParam();
    AddLevel();
    WriteMap(c.map);
    ASSERT_NO_FATAL_FAILURE(EnterPlay());
    // Created after the state has been entered, so the list holds only what the shot causes.
    StarEvents stars;

    Land(Red, c.land, c.hit);
    EXPECT_FALSE(play->mFlyBall) << "the shot in flight is over";
    // An assertion rather than an expectation, because the next line dereferences the attached
    // ball.
    ASSERT_NE(At(c.land), nullptr) << "the shot attaches where it stopped";
    EXPECT_EQ(At(c.land)->mColorType, Red);
    Frames(1);
    // The animating flag is the first sign of the decision: one frame after the landing it is set
    // for a burst and clear for a plain attach.
    EXPECT_EQ(play->mAnimating, c.bursts);

    Seconds(1.5f);
    EXPECT_FALSE(play->mAnimating);
    for (const auto& id : c.gone) EXPECT_EQ(At(id), nullptr) << id;
    for (const auto& id : c.stay) EXPECT_NE(At(id), nullptr) << id;
    EXPECT_EQ(logic->mCurStar > 0, c.bursts);
    // A burst gives one event however many stars it brings. In PairPlusOne three balls shrink to
    // one, which is worth two stars at once, and still a single Increase is expected.
    EXPECT_EQ(stars.seen, c.bursts ? std::vector<std::string>{"Increase"} : std::vector<std::string>{});
    EXPECT_EQ(EffectCount("HitBallNoCombo"), c.bursts ? 0 : 1);
    // One Combo effect per burst ball, the shot included: PairPlusOne has three ids in gone and
    // expects three effects. Without a burst there is a single HitBallNoCombo instead.
    EXPECT_EQ(EffectCount("Combo"), c.bursts ? static_cast<int>(c.gone.size()) : 0);
}

// The cases lie on both sides of the limit of three. PairPlusOne reaches it with two field balls
// and the shot, while SinglePlusOne stops at two. In StoneDoesNotJoin the stone is red as well, so
// counting it by colour alone would make three and wrongly burst. The green ball at 0_3_0 touches
// none of the groups and shows that the rest of the field is left alone.
INSTANTIATE_TEST_SUITE_P(
    Shots, BurstTest,
    ::testing::Values(
        BurstCase{"PairPlusOne", {{C, Red, 0, 0, 0}, {C, Red, 0, 0, 1}, {C, Green, 0, 3, 0}}, "1_0_0", "0_0_0",
                  {"0_0_0", "0_0_1", "1_0_0"}, {"0_3_0"}, true},
        BurstCase{"SinglePlusOne", {{C, Red, 0, 0, 0}, {C, Green, 0, 3, 0}}, "1_0_0", "0_0_0", {},
                  {"0_0_0", "1_0_0", "0_3_0"}, false},
        BurstCase{"PairOfAnotherColour", {{C, Blue, 0, 0, 0}, {C, Blue, 0, 0, 1}, {C, Green, 0, 3, 0}}, "1_0_0",
                  "0_0_0", {}, {"0_0_0", "0_0_1", "1_0_0"}, false},
        // Splitting and changing balls join by colour.
        BurstCase{"SpecialKindsJoin",
                  {{EBallType::Spliting, Red, 0, 0, 0}, {EBallType::Changing, Red, 0, 0, 1}, {C, Green, 0, 3, 0}},
                  "1_0_0", "0_0_0", {"0_0_0", "0_0_1", "1_0_0"}, {"0_3_0"}, true},
        // A stone between them is no part of the group.
        BurstCase{"StoneDoesNotJoin", {{EBallType::Stone, Red, 0, 0, 0}, {C, Red, 0, 0, 1}, {C, Green, 0, 3, 0}},
                  "1_0_1", "0_0_0", {}, {"0_0_0", "0_0_1", "1_0_1"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows the chain from burst to fall. The shot completes a red group of three, 1_0_1 loses both
// of its supports, and 2_0_2 goes with it although it touched no red ball. Of the six balls on the
// field after the landing only the green one remains.
TEST_F(PlayTest, BallsCutOffFromTheCentreFallAfterABurst) {
    AddLevel();
    // 1_0_1 rests only on the two reds of layer 0; 2_0_2 hangs from 1_0_1.
    WriteMap({{C, Red, 0, 0, 0}, {C, Red, 0, 0, 1}, {C, Blue, 1, 0, 1}, {C, Blue, 2, 0, 2}, {C, Green, 0, 3, 1}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());
    // Taken before the shot, because a ball that falls can no longer be found by its slot id. The
    // pointer turns false once the ball is destroyed, which the end of the test relies on.
    engine::Ptr<Ball> hanging = At("1_0_1");

    Land(Red, "1_0_0", "0_0_0");
    // Long enough for the burst and the fall to have cleared the slots, but short enough that the
    // falling ball object still exists.
    Seconds(0.3f);
    EXPECT_EQ(At("1_0_1"), nullptr);
    EXPECT_EQ(At("2_0_2"), nullptr);
    EXPECT_NE(At("0_3_1"), nullptr) << "a ball on layer 0 is always linked";
    ASSERT_TRUE(hanging) << "a falling ball lives on for a moment";
    EXPECT_TRUE(hanging->mIsFlyBall);
    Seconds(1.0f);
    EXPECT_FALSE(hanging);
    EXPECT_EQ(Map()->GetBallCount(), 1);
}

namespace {

// The grade is an index from 0 to 2 into mComplimentCount, while the effect names count from 1, so
// grade 0 goes with Compliment_1.
struct ComplimentCase {
    const char* name;
    std::vector<MapBall> map;
    int grade;  // -1: none
};

// Fills layer 0 slot by slot, two to each x: n = 0, 1, 2, 3 gives 0_0_0, 0_0_1, 0_1_0, 0_1_1. The
// layer has 12 slots, so a larger count still returns 12. A count of 11 skips n = 7, which is x =
// 3 and y = 1, and goes on to n = 11 to make up the number.
std::vector<MapBall> Layer0Reds(int count) {
    std::vector<MapBall> balls;
    for (int n = 0; n < 12 && static_cast<int>(balls.size()) < count; ++n) {
        if (count == 11 && n == 7) continue;  // leave 0_3_1 free
        balls.push_back({C, Red, 0, n / 2, n % 2});
    }
    return balls;
}

// Takes the first list by value, so appending to it leaves the caller's list unchanged.
std::vector<MapBall> With(std::vector<MapBall> a, const std::vector<MapBall>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ComplimentTest : public PlayTest, public ::testing::WithParamInterface<ComplimentCase> {};

}  // namespace

// Burst and fallen balls are added up before a grade is chosen, so a small burst that cuts off
// enough balls can still earn one. The long wait covers both the burst and the fall that follows
// it.
TEST_P(ComplimentTest, BurstPlusFallCountsTowardsACompliment) {
    const ComplimentCase& c = GetParam();
    AddLevel();
    WriteMap(c.map);
    ASSERT_NO_FATAL_FAILURE(EnterPlay());

    Land(Red, "1_0_0", "0_0_0");
    Seconds(2.5f);
    EXPECT_FALSE(play->mAnimating);
    // All three grades are checked each time, so one shot may give one compliment at most. A grade
    // of -1 matches no index and therefore expects zero everywhere.
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(logic->mComplimentCount[g], g == c.grade ? 1 : 0) << "grade " << g;
        EXPECT_EQ(EffectCount("Compliment_" + std::to_string(g + 1)), g == c.grade ? 1 : 0) << "grade " << g;
    }
}

// ThreePlusThree makes 6 and earns nothing, one short of FivePlusTwo, which makes 7 and earns
// grade 0. In Twelve nothing falls: the 11 reds and the shot burst together and reach grade 1 by
// themselves.
INSTANTIATE_TEST_SUITE_P(
    Shots, ComplimentTest,
    ::testing::Values(
        // 5 burst + 1_0_1 and 2_0_2 cut off = 7.
        ComplimentCase{"FivePlusTwo", With(Layer0Reds(4), {{C, Blue, 1, 0, 1}, {C, Blue, 2, 0, 2}, {C, Green, 0, 3, 1}}), 0},
        // 3 burst + 3 cut off = 6.
        ComplimentCase{"ThreePlusThree",
                       With(Layer0Reds(2), {{C, Blue, 1, 0, 1}, {C, Blue, 2, 0, 1}, {C, Blue, 2, 0, 2}, {C, Green, 0, 3, 1}}),
                       -1},
        ComplimentCase{"Twelve", Layer0Reds(11), 1},
        // 13 burst + the 7 balls of layer 1 that hung from them = 20.
        ComplimentCase{"Twenty",
                       With(Layer0Reds(12), {{C, Blue, 1, 0, 1}, {C, Blue, 1, 0, 2}, {C, Blue, 1, 1, 0}, {C, Blue, 1, 1, 1},
                                             {C, Blue, 1, 1, 2}, {C, Blue, 1, 2, 0}, {C, Blue, 1, 2, 1}}),
                       2}),
    [](const auto& info) { return std::string(info.param.name); });

// The ice ball has the colour of the burst and lies beside it, yet it is not drawn into the group.
// It only loses its ice and stays behind as an ordinary ball of the same colour.
TEST_F(PlayTest, IceNextToABurstThawsAndStays) {
    AddLevel();
    WriteMap({{C, Red, 0, 0, 0}, {C, Red, 0, 0, 1}, {EBallType::Ice, Red, 0, 1, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());

    Land(Red, "1_0_0", "0_0_0");
    // Read straight after the landing, before any frame has run, so the thaw must not happen
    // inside the hit handler when the ice is merely beside the burst.
    EXPECT_EQ(At("0_1_0")->mBallType, EBallType::Ice) << "thawed only while the burst plays out";
    Seconds(1.0f);
    EXPECT_EQ(At("0_0_0"), nullptr);
    ASSERT_NE(At("0_1_0"), nullptr) << "an ice ball never bursts";
    EXPECT_EQ(At("0_1_0")->mBallType, EBallType::Color);
    EXPECT_EQ(At("0_1_0")->mColorType, Red);
    EXPECT_GE(EffectCount("IceBreak"), 1);
}

// A direct hit thaws the ice within the call itself, since no frame runs between the landing and
// the checks. The shot is red and the ice blue, so no group can form and the shot stays attached.
TEST_F(PlayTest, HittingIceThawsItWithoutABurst) {
    AddLevel();
    WriteMap({{EBallType::Ice, Blue, 0, 0, 0}, {C, Green, 0, 3, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());

    Land(Red, "1_0_0", "0_0_0");
    EXPECT_EQ(At("0_0_0")->mBallType, EBallType::Color);
    EXPECT_EQ(At("0_0_0")->mColorType, Blue);
    EXPECT_EQ(EffectCount("IceBreak"), 1);
    EXPECT_NE(At("1_0_0"), nullptr);
}

namespace {

// The landing slot is the same in both cases. Only the ball reported as hit differs, and that
// alone decides whether the bomb goes off.
struct IcyCase {
    const char* name;
    std::string hit;
    bool bursts;
};

class IcyBombTest : public PlayTest, public ::testing::WithParamInterface<IcyCase> {};

}  // namespace

// The order inside the landing matters here. The shot and the reds 0_0_1 and 0_1_0 form a group of
// three, but if the bomb is hit, the shot and 0_0_1 turn to ice first. Only 0_1_0 is then left as
// a red colour ball, so nothing bursts and no star is earned. Testing for the burst before
// freezing would clear all three.
TEST_P(IcyBombTest, HitIcyBombFreezesNeighboursBeforeTheBurstTest) {
    const IcyCase& c = GetParam();
    AddLevel();
    // The shot lands at 1_0_1, next to the icy bomb 0_0_0 and to the reds 0_0_1 and 0_1_0.
    WriteMap({{EBallType::IcyBomb, Green, 0, 0, 0}, {C, Red, 0, 0, 1}, {C, Red, 0, 5, 1}, {C, Red, 0, 1, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());

    Land(Red, "1_0_1", c.hit);
    Seconds(1.0f);
    if (c.bursts) {
        EXPECT_EQ(At("0_0_1"), nullptr);
        EXPECT_EQ(At("0_1_0"), nullptr);
        // A burst next to the icy bomb does not set it off: 0_0_1 beside it is gone and the bomb
        // is unchanged. It takes a direct hit.
        EXPECT_EQ(At("0_0_0")->mBallType, EBallType::IcyBomb);
        EXPECT_EQ(EffectCount("IcyBombExplode"), 0);
        return;
    }
    EXPECT_EQ(At("0_0_0")->mBallType, EBallType::Color) << "the icy bomb is spent";
    EXPECT_EQ(At("0_0_0")->mColorType, Green);
    // The layer is a closed ring, so the last slot 0_5_1 lies beside 0_0_0 and freezes too. The
    // shot in 1_0_1 is a neighbour like the others and is not spared.
    for (const char* id : {"0_0_1", "0_5_1", "1_0_1"}) {
        ASSERT_NE(At(id), nullptr) << id;
        EXPECT_EQ(At(id)->mBallType, EBallType::Ice) << id;
    }
    EXPECT_EQ(At("0_1_0")->mBallType, EBallType::Color) << "not a neighbour of the bomb";
    EXPECT_EQ(EffectCount("IcyBombExplode"), 1);
    EXPECT_EQ(logic->mCurStar, 0);
}

INSTANTIATE_TEST_SUITE_P(Shots, IcyBombTest,
                         ::testing::Values(IcyCase{"HitIcyBomb", "0_0_0", false}, IcyCase{"HitRedBeside", "0_0_1", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayTest, HittingABombLosesAndLeavesTheShotWhereItStopped) {
    AddLevel();
    WriteMap({{EBallType::Bomb, Red, 0, 0, 0}, {C, Red, 0, 3, 0}});
    // Entered with the rotation free, so that the check for a frozen body further down can only
    // pass if the loss froze it.
    ASSERT_NO_FATAL_FAILURE(EnterPlay(false, /*freeze=*/false));

    Land(Red, "1_0_0", "0_0_0");
    EXPECT_EQ(logic->mGameResult, EGameResult::Lose);
    EXPECT_EQ(play->mGameLoseReason, "HitBomb");
    // Unlike a normal landing, which clears the shot and fills a slot, a bomb hit does neither:
    // the shot object remains and 1_0_0 stays empty.
    EXPECT_TRUE(play->mFlyBall) << "the shot stays where it stopped";
    EXPECT_EQ(At("1_0_0"), nullptr);
    EXPECT_EQ(EffectCount("HitBomb"), 1);
    EXPECT_TRUE(Body()->freezeRotation());

    play->OnGameWin();  // a later outcome changes nothing
    EXPECT_EQ(logic->mGameResult, EGameResult::Lose);
    // The result state does not follow at once. Play is still shown 0.3 s after the hit and has
    // given way by 0.7 s, with the lose reason handed over as the entry argument.
    Seconds(0.3f);
    EXPECT_EQ(CurrentState(), "Game");
    Seconds(0.4f);
    EXPECT_EQ(CurrentState(), "Result");
    EXPECT_EQ(result->mEntries, std::vector<std::string>{"HitBomb"});
}

// Calls the three touch handlers directly while no shot exists. With a shot they would attach it,
// settle the centre hit or end it at the bottom wall; here each must return without changing the
// field or the result.
TEST_F(PlayTest, ATouchWithoutAShotInFlightIsIgnored) {
    AddLevel();
    WriteMap({{C, Red, 0, 0, 0}, {C, Red, 0, 0, 1}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());
    play->OnFlyBallHitBall(At("0_0_0")->gameObject(), {0, 1, 0});
    play->OnFlyballHitCenter(Map()->GetCenter()->gameObject(), {0, 1, 0});
    play->OnFlyballHitWall(walls->m_BottomWall, 1);
    Frames(2);
    EXPECT_EQ(Map()->GetBallCount(), 2);
    EXPECT_EQ(logic->mGameResult, EGameResult::NotYet);
}

// All three reds disappear although the shot is blue, so the burst test has to start from a ball
// already on the field and not from the colour of the shot. The shot itself is used up without
// leaving a blue ball behind.
TEST_F(PlayTest, NoFreeSlotAttachesNothingButTheGroupThereStillBursts) {
    AddLevel();
    WriteMap({{C, Red, 0, 0, 0}, {C, Red, 0, 0, 1}, {C, Red, 0, 1, 0}, {C, Green, 0, 3, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());
    engine::LogCapture cap;
    // The shot stops inside the occupied slot 0_0_1.
    Land(Blue, "0_0_1", "0_0_0");
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Hit ball:Ball_0_0_0"));
    Seconds(1.0f);
    for (const char* id : {"0_0_0", "0_0_1", "0_1_0"}) EXPECT_EQ(At(id), nullptr) << id;
    EXPECT_EQ(Map()->GetTypedBallCount(C, Blue), 0) << "nothing attached";
}

namespace {

// The count is the number of wall touches passed to the handler, the current one included. Spent
// tells whether the shot ends there instead of rebounding.
struct WallCase {
    const char* name;
    const char* wall;  // "top", "bottom", "left", "right"
    int count;
    bool spent;
};

class WallShotTest : public PlayTest, public ::testing::WithParamInterface<WallCase> {};

}  // namespace

TEST_P(WallShotTest, BottomWallAndTenthTouchEndTheShot) {
    const WallCase& c = GetParam();
    AddLevel({0.8f, 0.5f, 0.2f}, /*addBallCount=*/2);
    // The splitting ball grows a ball at every new turn, which shows that the turn ended.
    WriteMap({{EBallType::Spliting, Red, 0, 3, 0}, {C, Blue, 0, 0, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());

    FlyBall* fly = MakeFlyBall(Red, {0, -2, 0});
    // Two different, non-zero components show which axis was mirrored: the top wall turns (3, 4)
    // into (3, -4), a side wall into (-3, 4).
    fly->mVelocity = {3, 4, 0};
    const std::string w = c.wall;
    engine::GameObject* wall = w == "top"      ? walls->m_TopWall.get()
                               : w == "bottom" ? walls->m_BottomWall.get()
                               : w == "left"   ? walls->m_LeftWall.get()
                                               : walls->m_RightWall.get();
    play->OnFlyballHitWall(wall, c.count);

    if (c.spent) {
        EXPECT_FALSE(play->mFlyBall);
        // The map starts with two balls, and the third is the one the splitting ball grew.
        EXPECT_EQ(Map()->GetBallCount(), 3) << "a new turn ran";
        EXPECT_EQ(play->PunishBallsInFlight(), 2) << "the empty queue was advanced";
        return;
    }
    ASSERT_TRUE(play->mFlyBall);
    // Only the top wall has to be looked for, since a shot at the bottom wall is spent and has
    // already returned above.
    const bool vertical = w == "top";
    EXPECT_EQ(fly->mVelocity.x, vertical ? 3 : -3);
    EXPECT_EQ(fly->mVelocity.y, vertical ? -4 : 4);
    EXPECT_EQ(Map()->GetBallCount(), 2);
    EXPECT_EQ(play->PunishBallsInFlight(), 0);
}

// Touch 9 rebounds and touch 10 ends the shot. The tenth touch is made at the top wall, which
// rebounds a first touch, so there the count alone decides. The bottom wall ends the shot on its
// first touch.
INSTANTIATE_TEST_SUITE_P(Shots, WallShotTest,
                         ::testing::Values(WallCase{"TopRebounds", "top", 1, false},
                                           WallCase{"NinthTouchRebounds", "left", 9, false},
                                           WallCase{"SideRebounds", "right", 3, false},
                                           WallCase{"TenthTouchEnds", "top", 10, true},
                                           WallCase{"BottomEnds", "bottom", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayTest, CentreBeforeTheFirstStarAttachesAndPlayGoesOn) {
    AddLevel();
    WriteMap({{C, Red, 0, 3, 0}, {C, Blue, 0, 0, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());

    MakeFlyBall(Green, SlotWorld("0_1_0"));
    play->OnFlyballHitCenter(Map()->GetCenter()->gameObject(), {0, 1, 0});
    EXPECT_FALSE(play->mFlyBall);
    ASSERT_NE(At("0_1_0"), nullptr);
    EXPECT_EQ(At("0_1_0")->mColorType, Green);
    EXPECT_EQ(logic->mGameResult, EGameResult::NotYet);
    // A win would have moved on to the result state within this second, so still being in play
    // confirms that the hit was not taken as a win.
    Seconds(1.0f);
    EXPECT_EQ(CurrentState(), "Game");
}

// Earns two stars with a normal burst first and then hits the centre, because the same hit without
// a star would only attach the ball. The win clears the field, hides the centre, and records
// stars, level and score before the result state appears.
TEST_F(PlayTest, CentreAfterTheFirstStarWinsAndRecordsProgress) {
    AddLevel();
    WriteMap({{C, Red, 0, 3, 0}, {C, Red, 0, 3, 1}, {C, Blue, 0, 0, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());
    Land(Red, "1_3_0", "0_3_0");
    Seconds(1.0f);
    // 3 burstable balls: thresholds 2, 1, 0; one left gives 2 stars.
    ASSERT_EQ(logic->mCurStar, 2);

    engine::LogCapture cap;
    MakeFlyBall(Green, SlotWorld("0_1_0"));
    play->OnFlyballHitCenter(Map()->GetCenter()->gameObject(), {0, 1, 0});
    EXPECT_EQ(logic->mGameResult, EGameResult::Win);
    EXPECT_FALSE(play->mFlyBall);
    EXPECT_EQ(Map()->GetBallCount(), 0) << "every ball is thrown off";
    EXPECT_FALSE(Map()->GetCenter()->GetComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_EQ(EffectCount("CenterBreak"), 1);
    EXPECT_EQ(GlobalData::GetLevelStars(level), 2);
    EXPECT_EQ(GlobalData::sCurPassedLevel, level);
    // Each star is worth 100, and a burst of three is too small to add a compliment.
    EXPECT_EQ(logic->mCurLevelScore, 200);
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "LevelScore:200 | newHighScore=True"));

    Seconds(0.5f);
    EXPECT_EQ(CurrentState(), "Game");
    Seconds(0.4f);
    EXPECT_EQ(CurrentState(), "Result");
    EXPECT_EQ(result->mEntries, std::vector<std::string>{""});
}

namespace {

// prevStars is the record stored before play begins, which decides whether this three-star win
// counts as the first one.
struct AwardCase {
    const char* name;
    uint16_t level;
    int prevStars;
    bool debug;
    int awardCount;  // 0: no award
};

class WinAwardTest : public PlayTest, public ::testing::WithParamInterface<AwardCase> {};

}  // namespace

TEST_P(WinAwardTest, FirstThreeStarWinAwardsItems) {
    const AwardCase& c = GetParam();
    level = c.level;
    AddLevel();
    WriteMap({{C, Red, 0, 3, 0}, {C, Blue, 0, 0, 0}});
    GlobalData::SetLevelStars(level, c.prevStars);
    DebugMode::IsDebugMode = c.debug;
    ASSERT_NO_FATAL_FAILURE(EnterPlay());
    // Zero balls left meets every threshold, so three stars are reached without playing any shots.
    logic->UpdateStars(0);
    ASSERT_EQ(logic->mCurStar, 3);
    logic->mComplimentCount = {1, 0, 2};

    MakeFlyBall(Green, SlotWorld("0_1_0"));
    play->OnFlyballHitCenter(Map()->GetCenter()->gameObject(), {0, 1, 0});
    DebugMode::IsDebugMode = false;
    EXPECT_EQ(logic->mGameResult, EGameResult::Win);
    if (c.awardCount) {
        // Either item is accepted, so the test depends only on the number given, not on which of
        // the two was chosen.
        EXPECT_TRUE(logic->mAwardItemID == 1 || logic->mAwardItemID == 2) << logic->mAwardItemID;
        EXPECT_EQ(logic->mAwardItemCount, c.awardCount);
    } else {
        EXPECT_EQ(logic->mAwardItemID, 0);
    }
    if (c.debug) {
        // In debug mode the win still counts for the current game, but stars, score and passed
        // level keep their stored values.
        EXPECT_EQ(GlobalData::GetLevelStars(level), c.prevStars);
        EXPECT_EQ(GlobalData::GetLevelScore(level), 0);
        EXPECT_EQ(GlobalData::sCurPassedLevel, 0);
    } else {
        EXPECT_EQ(GlobalData::GetLevelStars(level), 3);
        // Three stars give 300, the two compliments of the highest grade 15 each, and the one of
        // the lowest grade 5, which makes 335.
        EXPECT_EQ(GlobalData::GetLevelScore(level), 300 + 2 * 15 + 5);
        EXPECT_EQ(logic->mCurLevelScore, 335);
    }
    Seconds(1.0f);
    EXPECT_EQ(CurrentState(), "Result");
}

// Levels 5 and 6 lie on either side of the point where awards begin, and levels 10 and 11 on
// either side of the drop from two items to one. A level that already has three stars gives
// nothing, while one or two stars do not stand in the way.
INSTANTIATE_TEST_SUITE_P(Shots, WinAwardTest,
                         ::testing::Values(AwardCase{"Level5Nothing", 5, 0, false, 0},
                                           AwardCase{"Level6Two", 6, 2, false, 2},
                                           AwardCase{"Level10Two", 10, 0, false, 2},
                                           AwardCase{"Level11One", 11, 1, false, 1},
                                           AwardCase{"AlreadyThreeStars", 12, 3, false, 0},
                                           AwardCase{"DebugModeRecordsNothing", 12, 0, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayTest, CentreMassFollowsTheShareOfBallsLeft) {
    AddLevel();
    WriteMap({{C, Blue, 0, 0, 0}, {C, Green, 0, 1, 0}, {C, Green, 0, 1, 1}, {C, Green, 0, 2, 0}, {C, Green, 0, 2, 1},
              {C, Green, 0, 3, 0}, {C, Green, 0, 3, 1}, {C, Green, 0, 4, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());
    ASSERT_EQ(logic->mInitialBallCount, 8);
    // Seven of the eight balls are removed by hand, which leaves one. The shot then attaches and
    // makes two, so the mass of 2 / 8 = 0.25 also shows that the new ball is counted.
    for (const char* id : {"0_1_0", "0_1_1", "0_2_0", "0_2_1", "0_3_0", "0_3_1", "0_4_0"}) Map()->DeleteBall(id);
    Land(Red, "1_0_0", "0_0_0");
    EXPECT_FLOAT_EQ(Body()->mass(), 0.25f) << "2 balls of 8";
}

// Stones are not counted as burstable, so the initial count is zero and a plain share of balls
// left would divide by it. A mass that is not finite would spread into the angular velocity and
// from there into the angle of the centre, which is why all three are checked after a few frames
// with the rotation free.
TEST_F(PlayTest, FieldWithoutBurstableBallsStillGetsAFinitePush) {
    AddLevel();
    WriteMap({{EBallType::Stone, Blue, 0, 0, 0}, {EBallType::Stone, Green, 0, 3, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay(false, /*freeze=*/false));
    ASSERT_EQ(logic->mInitialBallCount, 0);
    Land(Red, "1_0_0", "0_0_0");
    EXPECT_TRUE(std::isfinite(Body()->mass()));
    Frames(3);
    EXPECT_TRUE(std::isfinite(Body()->angularVelocityRadians()));
    EXPECT_TRUE(std::isfinite(Map()->GetCenter()->transform()->eulerAngles().z));
}

TEST_F(PlayTest, AttachedBallSwingsAndSettlesInItsSlot) {
    AddLevel();
    WriteMap({{C, Blue, 0, 0, 0}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());
    // The shot stopped a little off the slot's middle.
    const engine::Vec3 slot = SlotWorld("1_0_0");
    // The offset has a length of 0.13, and the shot must still be given slot 1_0_0.
    MakeFlyBall(Red, slot + engine::Vec3{0.12f, 0.05f, 0});
    play->OnFlyBallHitBall(At("0_0_0")->gameObject(), {0, 1, 0});
    Ball* ball = At("1_0_0");
    ASSERT_NE(ball, nullptr);
    const engine::Vec3 rest = Map()->GetBallLocalPosition(1, 0, 0);
    Frames(2);
    EXPECT_GT(engine::Vec3::Distance(ball->transform()->localPosition(), rest), 0.01f) << "it swings";
    Seconds(1.0f);
    EXPECT_EQ(ball->transform()->localPosition(), rest);
}

TEST_F(PlayTest, HitSoundsCycleAndStartAgainAfterABurst) {
    AddLevel();
    WriteMap({{C, Blue, 0, 0, 0}, {C, Green, 0, 2, 0}, {C, Green, 0, 2, 1}});
    ASSERT_NO_FATAL_FAILURE(EnterPlay());
    // The landed ball is deleted again, so that every call finds the slot free and the reds never
    // add up to a burst, which would restart the cycle.
    auto landAlone = [&] {
        Land(Red, "1_0_0", "0_0_0");
        Map()->DeleteBall("1_0_0");
    };
    for (int n = 1; n <= 6; ++n) {
        landAlone();
        EXPECT_EQ(play->mHitBallSfxIndex, n);
    }
    // The seventh hit takes the index from 6 back to 0, so it runs through seven values.
    landAlone();
    EXPECT_EQ(play->mHitBallSfxIndex, 0) << "after BallHit7";
    landAlone();
    EXPECT_EQ(play->mHitBallSfxIndex, 1);
    // The index stood at 1, and another plain hit would have made it 2. The two greens and the
    // shot burst, and the index is 0 at once, before any frame has run.
    Land(Green, "1_2_0", "0_2_0");
    EXPECT_EQ(play->mHitBallSfxIndex, 0) << "a burst starts the cycle again";
    Seconds(1.0f);
    landAlone();
    EXPECT_EQ(play->mHitBallSfxIndex, 1);
}
