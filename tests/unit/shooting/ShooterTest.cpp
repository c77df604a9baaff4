/*
 * Exercises the shooter from filling its queue of colours to firing, advancing and aiming, in a
 * scene with walls and a field whose balls decide which colours may be drawn. The usual path is
 * Build, then SetGameMap, which lets the fill begin, then enough time for the animation to end;
 * only then does ShootABall accept a shot, and PushQueue afterwards moves the slots up. Shooter is
 * driven through static calls on one current instance, so tests that build several destroy the old
 * one first. Aiming tests pass screen positions and compare the resulting line and launcher
 * direction with geometry worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ShootingFixture.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/field/Ball.h"
#include "game/field/GameMap.h"
#include "game/flow/GameLogic.h"
#include "game/shooting/FlyBall.h"
#include "game/shooting/Shooter.h"
#include "game/shooting/ShooterBuilder.h"

namespace shoottest {
namespace {

using engine::Vec3;
using game::EColorType;
using game::Shooter;

// Owns the shooter and map pointers of the current test. They are plain pointers, so after a test
// destroys the objects they must not be used until Build has set them again.
class ShooterTest : public ShootingTest {
protected:
    void SetUp() override {
        ShootingTest::SetUp();
        // The level data is static, so the whole of it is saved here and put back in TearDown;
        // otherwise the ball count set for these tests would leak into others.
        savedLevel = game::GameLogic::sLevelData;
        game::GameLogic::sLevelData.mShootBallCount = 3;
    }
    void TearDown() override {
        game::GameLogic::sLevelData = savedLevel;
        ShootingTest::TearDown();
    }

    // The shooter with its three slots, started, and a field at (0, 1) holding one ball of each colour.
    Shooter* Build(std::vector<EColorType> colors, int slots = 3) {
        game::ShooterLayout layout;
        layout.slotCount = slots;
        shooter = game::ShooterBuilder::Build(nullptr, layout);
        map = MakeMap({0, 1, 0});
        // The balls are in place before the first frame, but the shooter is not given the map
        // here. That lets a test look at it while it still waits for a field.
        for (size_t i = 0; i < colors.size(); ++i) AddBall(colors[i], static_cast<int>(i));
        Frames(1);
        return shooter;
    }
    game::Ball* AddBall(EColorType c, int index) {
        // Splits a running index into three coordinates so that different indexes get different
        // places: 11 becomes (0, 5, 1) and 12 becomes (1, 0, 0).
        return map->CreateANewBall(game::EBallType::Color, c, index / 12, (index % 12) / 2, index % 2);
    }
    // Brings the shooter to the state in which it can fire: field known, queue filled, animation
    // over. A failed assertion here leaves only this helper, not the calling test.
    void Ready(std::vector<EColorType> colors) {
        Build(std::move(colors));
        Shooter::SetGameMap(map);
        Seconds(1);
        ASSERT_FALSE(shooter->mAnimating);
    }
    engine::GameObject* Slot(size_t i) const { return shooter->m_ShootingQueue[i].get(); }
    std::shared_ptr<engine::Sprite> SlotSprite(size_t i) const {
        return Slot(i)->GetComponent<engine::SpriteRenderer>()->sprite();
    }
    // Every shown slot shows its queue entry, and exactly the queued slots are shown.
    void ExpectSlotsShowQueue() const {
        for (size_t i = 0; i < shooter->m_ShootingQueue.size(); ++i) {
            SCOPED_TRACE(i);
            const bool queued = i < shooter->mQueue.size();
            EXPECT_EQ(Slot(i)->activeSelf(), queued);
            if (queued) {
                EXPECT_EQ(SlotSprite(i), game::Ball::GetBallSprite(shooter->mQueue[i]));
            }
        }
    }
    // The rest place of the first slot is also the point shots start from and the aiming line
    // begins at.
    Vec3 Launch() const { return shooter->mShootingBallsInitPos[0]; }

    StaticData::LevelData savedLevel;
    Shooter* shooter = nullptr;
    game::GameMap* map = nullptr;
    RecordingReceiver receiver;
};

TEST_F(ShooterTest, FillWaitsForTheFieldThenUsesItsColours) {
    Build({EColorType::Red, EColorType::Green, EColorType::Green});
    Seconds(0.5f);
    // Half a second would be ample for the fill to begin, so an empty queue shows that it is held
    // back by the lack of a map and not by time.
    EXPECT_TRUE(shooter->mQueue.empty());
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Slot(i)->activeSelf());

    Shooter::SetGameMap(map);
    Frames(1);
    EXPECT_TRUE(shooter->mAnimating);
    ASSERT_EQ(shooter->mQueue.size(), 3u);
    // The first slot rises from below its rest place.
    EXPECT_LT(Slot(0)->transform()->position().y, Launch().y - 0.5f);
    Seconds(1);
    EXPECT_FALSE(shooter->mAnimating);
    // The draw is random, so the test can only require colours that are on the field; Red and
    // Green may come in any mix.
    for (EColorType c : shooter->mQueue) EXPECT_TRUE(c == EColorType::Red || c == EColorType::Green);
    ExpectSlotsShowQueue();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(Vec3::Distance(Slot(i)->transform()->position(), shooter->mShootingBallsInitPos[i]), 0, 1e-4);
    EXPECT_EQ(Shooter::QueueCount(), 3);
}

TEST_F(ShooterTest, EmptyFieldFillsWithBlue) {
    Ready({});
    EXPECT_EQ(shooter->mQueue, (std::vector<EColorType>(3, EColorType::Blue)));
}

// Each colour present is equally likely, whatever its number of balls.
TEST_F(ShooterTest, ColoursAreDrawnPerColourNotPerBall) {
    // With 11 red balls and 1 green, a draw per ball would give green about 1 time in 12, while a
    // draw per colour gives it half the time.
    std::vector<EColorType> field(11, EColorType::Red);
    field.push_back(EColorType::Green);
    Ready(field);
    int green = 0, total = 0;
    // 30 rounds of 3 entries make 90 draws, about 45 of them green if colours are equally likely.
    // The bounds below accept 23 to 66, wide enough for chance, while a draw per ball would
    // average 7.5.
    for (int round = 0; round < 30; ++round) {
        for (EColorType c : shooter->mQueue) green += c == EColorType::Green, ++total;
        // The queue must be emptied first, since a fill has nothing to add to a full one. The wait
        // lets the fill finish before the next round counts its entries.
        shooter->mQueue.clear();
        Shooter::FillQueue();
        Seconds(0.6f);
    }
    EXPECT_GT(green, total / 4);
    EXPECT_LT(green, total * 3 / 4);
}

TEST_F(ShooterTest, QueueLengthNeverExceedsTheSlots) {
    struct Case {
        int levelCount;
        int slots;
        int length;
        bool warned;
    } cases[] = {{2, 3, 2, false}, {3, 3, 3, false}, {7, 3, 3, true}, {0, 3, 3, true}, {0, 6, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelCount);
        engine::LogCapture cap;
        game::GameLogic::sLevelData.mShootBallCount = c.levelCount;
        Build({EColorType::Red}, c.slots);
        Shooter::SetGameMap(map);
        Seconds(1);
        EXPECT_EQ(shooter->mQueueMaxLength, c.length);
        EXPECT_EQ(static_cast<int>(shooter->mQueue.size()), c.length);
        const bool warned = std::any_of(cap.Lines().begin(), cap.Lines().end(), [](const auto& l) {
            // rfind with start position 0 can match only at the beginning, so this tests for the
            // prefix.
            return l.level == engine::LogLevel::Warning && l.text.rfind("Shooter:", 0) == 0;
        });
        EXPECT_EQ(warned, c.warned);
        ExpectSlotsShowQueue();
        // The next case builds a new shooter and map, so the old pair has to be gone first; the
        // frame below carries out the destruction.
        engine::Object::Destroy(shooter->gameObject());
        engine::Object::Destroy(map->gameObject());
        Frames(1);
    }
}

TEST_F(ShooterTest, FiringIsRefusedWithoutABallReadyOrBelowTheLaunchPoint) {
    Build({EColorType::Red});
    EXPECT_EQ(Shooter::ShootABall({0, 3, 0}, &receiver), nullptr);  // queue empty
    Shooter::SetGameMap(map);
    Frames(2);
    ASSERT_TRUE(shooter->mAnimating);
    EXPECT_EQ(Shooter::ShootABall({0, 3, 0}, &receiver), nullptr);  // filling
    Seconds(1);
    const Vec3 launch = Launch();
    // A target level with the launch point is refused just like one below it; the aim has to be
    // strictly higher.
    EXPECT_EQ(Shooter::ShootABall({2, launch.y, 0}, &receiver), nullptr);
    EXPECT_EQ(Shooter::ShootABall({2, launch.y - 1, 0}, &receiver), nullptr);
    // A refused shot must cost nothing: the queue keeps its three entries and no ball object is
    // left in the scene.
    EXPECT_EQ(shooter->mQueue.size(), 3u);
    EXPECT_EQ(engine::GameObject::Find("FlyBall"), nullptr);
}

TEST_F(ShooterTest, FiringLaunchesTheFirstQueuedColour) {
    Ready({EColorType::Red, EColorType::Green, EColorType::Yellow});
    const EColorType first = shooter->mQueue[0];
    // The remaining entries are copied before the shot, because firing removes the front of the
    // queue.
    const std::vector<EColorType> rest(shooter->mQueue.begin() + 1, shooter->mQueue.end());
    const Vec3 launch = Launch();
    // The target is one unit right and one unit up, a 45 degree shot, so both velocity components
    // are the fly speed divided by the square root of 2.
    game::FlyBall* fly = Shooter::ShootABall({launch.x + 1, launch.y + 1, 0}, &receiver);
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->gameObject()->name(), "FlyBall");
    auto* ball = fly->GetComponent<game::Ball>();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->mColorType, first);
    EXPECT_EQ(ball->mBallType, game::EBallType::Color);
    EXPECT_TRUE(ball->mIsFlyBall);
    EXPECT_EQ(fly->transform()->position(), launch);
    EXPECT_NEAR(fly->mVelocity.x, game::FlyBall::FLY_SPEED / std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(fly->mVelocity.y, game::FlyBall::FLY_SPEED / std::sqrt(2.0f), 1e-4);
    // Firing takes the first entry out but does not move the others up on screen. The launch slot
    // stays hidden until PushQueue advances the slots.
    EXPECT_EQ(shooter->mQueue, rest);
    EXPECT_FALSE(Slot(0)->activeSelf());
}

TEST_F(ShooterTest, PushAdvancesTheSlotsAndAddsWhatTheShotEarned) {
    // The shot leaves two of three entries. A push of 0 only moves them up, and a push of 1 also
    // refills the last slot, giving 2 and 3 entries.
    for (int add : {0, 1}) {
        SCOPED_TRACE(add);
        Ready({EColorType::Red, EColorType::Green});
        ASSERT_NE(Shooter::ShootABall({0, 3, 0}, &receiver), nullptr);
        Shooter::PushQueue(add);
        Seconds(0.1f);
        // Slot 1 is on its way to the launch point, growing to its scale.
        const float start = shooter->mShootingBallsInitPos[1].x, end = Launch().x;
        const float x = Slot(1)->transform()->position().x;
        // Caught in mid-move: more than 0.1 away from its rest place but not yet at the launch
        // point, which lies to its left.
        EXPECT_LT(x, start - 0.1f);
        EXPECT_GT(x, end);
        EXPECT_GT(Slot(1)->transform()->localScale().x, shooter->mShootingBallsInitScale[1].x);
        Seconds(0.8f);
        EXPECT_FALSE(shooter->mAnimating);
        EXPECT_EQ(shooter->mQueue.size(), 2u + add);
        ExpectSlotsShowQueue();
        // Once the animation is over, the slot at each index must be back at that index's own rest
        // place and scale, or a later push would start from shifted positions.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(Vec3::Distance(Slot(i)->transform()->position(), shooter->mShootingBallsInitPos[i]), 0, 1e-4);
            EXPECT_EQ(Slot(i)->transform()->localScale(), shooter->mShootingBallsInitScale[i]);
        }
        engine::Object::Destroy(shooter->gameObject());
        engine::Object::Destroy(map->gameObject());
        engine::Object::Destroy(engine::GameObject::Find("FlyBall"));
        Frames(1);
    }
}

// After a burst the push earns a ball, but a full queue takes nothing; colours that left the field
// are still replaced.
TEST_F(ShooterTest, PushOnAFullQueueOnlyRecolours) {
    Ready({EColorType::Red});
    ASSERT_EQ(shooter->mQueue, (std::vector<EColorType>(3, EColorType::Red)));
    // The queue is full of Red when that colour leaves the field, so a wrong result could show
    // either as a fourth entry or as a Red one left over.
    map->DeleteAllBalls();
    AddBall(EColorType::Green, 0);
    Shooter::PushQueue(1);
    Seconds(1.5f);
    EXPECT_FALSE(shooter->mAnimating);
    EXPECT_EQ(shooter->mQueue, (std::vector<EColorType>(3, EColorType::Green)));
    ExpectSlotsShowQueue();
}

// A recolour asked for while the fill runs waits for it, then replaces the entries one by one.
TEST_F(ShooterTest, RecolourWaitsForTheFillAndGoesSlotBySlot) {
    Build({EColorType::Red});
    Shooter::SetGameMap(map);
    Frames(1);
    ASSERT_TRUE(shooter->mAnimating);
    // The field changes after the fill has already drawn Red, so a Yellow entry can come only from
    // the recolour.
    map->DeleteAllBalls();
    AddBall(EColorType::Yellow, 0);
    Shooter::UpdateQueueColors();

    auto yellow = [&] { return std::count(shooter->mQueue.begin(), shooter->mQueue.end(), EColorType::Yellow); };
    std::vector<float> changes;  // times at which another entry turned yellow
    float t = 0;
    long seen = 0;
    // Steps one frame at a time and notes when the count of yellow entries grows. The limit of 2 s
    // ends the loop if the recolour never completes, and the size check below then fails.
    while (t < 2 && seen < 3) {
        Frames(1);
        t += kFrame;
        if (yellow() > seen) {
            seen = yellow();
            changes.push_back(t);
        }
    }
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_GT(changes[0], 0.3f);  // the fill (three staggered slots and its settle) came first
    // Change times are known only to a whole frame, about 0.017 s, which the tolerance of 0.02 s
    // allows for.
    EXPECT_NEAR(changes[1] - changes[0], 0.15f, 0.02f);
    EXPECT_NEAR(changes[2] - changes[1], 0.15f, 0.02f);
    EXPECT_EQ(shooter->mQueue[0], EColorType::Yellow);
    Seconds(1);
    EXPECT_FALSE(shooter->mAnimating);
    ExpectSlotsShowQueue();
}

// The decoration needs both conditions, laser mode on and a ball ready at the launch point. It
// goes out with the shot and comes back after the push, while the mode itself stays set.
TEST_F(ShooterTest, LaserDecorationFollowsTheReadyBall) {
    Ready({EColorType::Red});
    engine::GameObject* laser = shooter->m_LaserOnEffect.get();
    EXPECT_FALSE(shooter->mShootingLineReflection);
    EXPECT_FALSE(laser->activeSelf());
    Shooter::SetShootingLineReflection(true);
    EXPECT_TRUE(laser->activeSelf());
    ASSERT_NE(Shooter::ShootABall({0, 3, 0}, &receiver), nullptr);
    EXPECT_FALSE(laser->activeSelf());
    EXPECT_TRUE(shooter->mShootingLineReflection);  // the line itself stays a laser line
    Shooter::PushQueue(0);
    Seconds(1);
    EXPECT_TRUE(laser->activeSelf());
    Shooter::SetShootingLineReflection(false);
    EXPECT_FALSE(laser->activeSelf());
}

TEST_F(ShooterTest, LineTakesTheNextBallsColour) {
    // With one colour on the field every entry is Purple, so the expected line colour does not
    // depend on the random draw.
    Ready({EColorType::Purple});
    engine::LineRenderer* line = shooter->m_ShootingLine.get();
    EXPECT_FALSE(line->gameObject()->activeSelf());
    Shooter::ShowShootingLine(true);
    EXPECT_TRUE(line->gameObject()->activeSelf());
    engine::Color c = game::Ball::GetBallColor(EColorType::Purple);
    EXPECT_EQ(line->startColor(), c);
    // The end of the line has the same colour as the start but fades to an alpha of 0.7.
    c.a = 0.7f;
    EXPECT_EQ(line->endColor(), c);
    Shooter::ShowShootingLine(false);
    EXPECT_FALSE(line->gameObject()->activeSelf());
}

// The line starts at the launch point and follows the ray: one hit without the laser, up to three
// with it, turning at the top and side walls and ending at a ball, the centre or the bottom wall.
TEST_F(ShooterTest, AimingLinePoints) {
    // The ray turns where it meets the inner face of a wall, half a wall thickness inside the
    // wall's centre line.
    const float face = 3.2f - game::Walls::kWallThickness / 2, top = 4.8f - game::Walls::kWallThickness / 2;
    // Aiming at (3, 0) from (0, -3.7): slope 3.7 / 3.
    const float rightY = -3.7f + face * 3.7f / 3;
    // After the right wall the ray still climbs by top - rightY, and at the same slope it moves
    // left by 3 / 3.7 of that.
    const float topX = face - (top - rightY) * 3 / 3.7f;
    // After the top it descends, over the horizontal distance from topX to the left face.
    const float leftY = top - (topX + face) * 3.7f / 3;
    // At 80 degrees from straight up the ray rises by this much per unit sideways, about 0.176. It
    // crosses half the width first and the full width after each turn, hence the factors 1, 3 and
    // 5 in the steep case below.
    const float kCot80 = 1.0f / std::tan(80.0f * engine::kDeg2Rad);
    struct Case {
        const char* what;
        bool laser;
        Vec3 aim;
        int extra;  // 0 none, 1 a ball at the origin, 2 the centre at (0, 1), 3 no walls
        std::vector<Vec3> points;  // after the launch point
    } cases[] = {
        {"plain line stops at the first wall", false, {3, 0, 0}, 0, {{face, rightY, 0}}},
        {"laser turns at right, top and left",
         true,
         {3, 0, 0},
         0,
         {{face, rightY, 0}, {topX, top, 0}, {-face, leftY, 0}}},
        {"laser ends at the bottom wall", true, {0.05f, 0, 0}, 0, {{0.05f * (top + 3.7f) / 3.7f, top, 0}, {0.05f * (3 * top + 3.7f) / 3.7f, -top, 0}}},
        {"laser ends at a ball", true, {0, 0, 0}, 1, {{0, -0.2f, 0}}},
        {"laser ends at the centre", true, {0, 1, 0}, 2, {{0, 1 - 1.5f * kBall, 0}}},
        {"aim below the launch point turns back to 80 degrees from straight up",
         true,
         {3, -4.5f, 0},
         0,
         {{face, -3.7f + face * kCot80, 0}, {-face, -3.7f + 3 * face * kCot80, 0}, {face, -3.7f + 5 * face * kCot80, 0}}},
        {"nothing to hit", true, {1, 1, 0}, 3, {}},
    };
    // Ready is needed for a filled queue, but the field it builds at (0, 1) would stand in the way
    // of the rays, so the whole map is removed before the cases run.
    Ready({EColorType::Red});
    map->DeleteAllBalls();
    engine::Object::Destroy(map->gameObject());
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::GameObject*> extras;
        // The extras are not given a frame before the line is computed, so the ray has to find
        // objects created just now.
        if (c.extra == 1) extras.push_back(HandBall({0, 0, 0})->gameObject());
        if (c.extra == 2) extras.push_back(HandCentre({0, 1, 0}));
        if (c.extra == 3) wallsObject->SetActive(false);
        Shooter::SetShootingLineReflection(c.laser);
        Shooter::UpdateShootingLine(ScreenOf(c.aim));
        const auto& pts = shooter->m_ShootingLine->positions();
        // One more than the listed points, for the launch point at the front. With nothing to hit
        // the line is that single point.
        ASSERT_EQ(pts.size(), c.points.size() + 1);
        EXPECT_NEAR(pts[0].x, Launch().x, 1e-4);
        EXPECT_NEAR(pts[0].y, Launch().y, 1e-4);
        // The line lies 0.01 behind or in front of the launch point in depth, so z is checked
        // apart from x and y.
        EXPECT_NEAR(pts[0].z, Launch().z + 0.01f, 1e-5);
        for (size_t i = 0; i < c.points.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(pts[i + 1].x, c.points[i].x, 2e-3);
            EXPECT_NEAR(pts[i + 1].y, c.points[i].y, 2e-3);
        }
        // The dot sits on the last point of the line, which is the launch point itself when
        // nothing is hit.
        EXPECT_EQ(shooter->m_AimDot->transform()->position(), pts.back());
        for (auto* e : extras) engine::Object::Destroy(e);
        // The walls are switched back on for the next case whether or not this one hid them, and
        // the frame below removes the extras.
        wallsObject->SetActive(true);
        Frames(1);
    }
}

TEST_F(ShooterTest, LauncherTurnsToTheAim) {
    Ready({EColorType::Red});
    engine::Transform* launcher = shooter->transform()->GetChild(0);
    ASSERT_EQ(launcher->gameObject()->name(), "Launcher");
    // An up axis tilted 80 degrees from vertical has the sine as its x and the cosine as its y;
    // aiming left mirrors the x.
    const float s80 = std::sin(80.0f * engine::kDeg2Rad), c80 = std::cos(80.0f * engine::kDeg2Rad);
    struct Case {
        Vec3 aim;
        Vec3 want;  // the launcher's up axis; none: straight at the aim
    } cases[] = {{{3, 0, 0}, {}}, {{-2, 2, 0}, {}}, {{0, 4, 0}, {}},
                 // Below the cannon it turns no further than 80 degrees from straight up.
                 {{2, -4.5f, 0}, {s80, c80, 0}}, {{-2, -4.5f, 0}, {-s80, c80, 0}}};
    for (const Case& c : cases) {
        const Vec3 aim = c.aim;
        SCOPED_TRACE(aim.x);
        Shooter::UpdateShootingLine(ScreenOf(aim));
        // A zero vector in the table means no limit applies, and the expected direction is
        // computed from the launcher's own position to the aim.
        const Vec3 want = c.want.SqrLength() > 0
                              ? c.want
                              : Vec3{aim.x - launcher->position().x, aim.y - launcher->position().y, 0}.Normalized();
        const Vec3 up = launcher->up();
        EXPECT_NEAR(up.x, want.x, 1e-4);
        EXPECT_NEAR(up.y, want.y, 1e-4);
    }
    // Pointing the up axis to the right is a quarter turn clockwise, which reads as 270 degrees
    // because angles count counter-clockwise.
    const Vec3 e = Shooter::LookAt2D({1, 0}).ToEuler();
    EXPECT_NEAR(e.z, 270, 1e-3);
}

// Static calls may arrive before a shooter exists, so each must return quietly: a count of 0, no
// ball, and no effect from the rest.
TEST_F(ShooterTest, OperationsWithoutAShooterDoNothing) {
    EXPECT_EQ(Shooter::mInstance, nullptr);
    EXPECT_EQ(Shooter::QueueCount(), 0);
    EXPECT_EQ(Shooter::ShootABall({0, 3, 0}, &receiver), nullptr);
    Shooter::FillQueue();
    Shooter::PushQueue(1);
    Shooter::UpdateQueueColors();
    Shooter::ShowShootingLine(true);
    Shooter::UpdateShootingLine({320, 480, 0});
    Shooter::SetShootingLineReflection(true);
    Shooter::SetGameMap(nullptr);
    Frames(2);
    auto* s = game::ShooterBuilder::Build(nullptr);
    // The instance is registered during Build, with no frame in between, while its removal shows
    // only after the frame that follows Destroy.
    EXPECT_EQ(Shooter::mInstance, s);
    engine::Object::Destroy(s->gameObject());
    Frames(1);
    EXPECT_EQ(Shooter::mInstance, nullptr);
}

}  // namespace
}  // namespace shoottest
