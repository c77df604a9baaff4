// Aiming and firing through the pointer, with the real shooter: shots, queue, punishment and refill.
#include "PlayFixture.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "game/shooting/PunishBall.h"

using namespace game;
using playtest::MapBall;
using playtest::PlayTest;

namespace {

constexpr EBallType C = EBallType::Color;

// Screen pixels of a world point on the 640×960 reference screen.
engine::Vec2 Screen(float x, float y) { return {(x + 3.2f) * 100.0f, (y + 4.8f) * 100.0f}; }

// Adds pointer input to the play fixture. Every injected event is followed by a frame, since the
// game sees input when it steps.
class ShootingTest : public PlayTest {
protected:
    // Play with the shooter, once its queue has been filled.
    void StartShooting() {
        // An ASSERT inside EnterPlay leaves just that function, so the wrapper is needed to stop
        // here when the scene didn't reach play.
        ASSERT_NO_FATAL_FAILURE(EnterPlay(/*withShooter=*/true));
        // Both conditions are needed: before the filling starts nothing is animating yet, but the
        // queue is still empty. The limit of 120 frames is two seconds.
        for (int i = 0; i < 120 && (Shooter::mInstance->mAnimating || Shooter::QueueCount() == 0); ++i) Frames(1);
        ASSERT_FALSE(Shooter::mInstance->mAnimating);
    }
    void Press(engine::Vec2 p) {
        engine::Input::InjectPointerDown(p.x, p.y);
        Frames(1);
    }
    void Release(engine::Vec2 p) {
        engine::Input::InjectPointerUp(p.x, p.y);
        Frames(1);
    }
    // Makes no claim that a shot follows, so the tests also use it for releases that must be
    // ignored.
    void Fire(engine::Vec2 p) {
        Press(p);
        Release(p);
    }
    // Runs until the shot in flight is over.
    void UntilShotEnds(int maxFrames = 400) {
        // The limit keeps a shot that never ends from hanging the test; mFlyBall is then still
        // set, which callers can check.
        for (int i = 0; i < maxFrames && play->mFlyBall; ++i) Frames(1);
    }
    bool LineShown() const { return Shooter::mInstance->m_ShootingLine->gameObject()->activeSelf(); }
};

}  // namespace

TEST_F(ShootingTest, PressAimsReleaseFiresAndTheShotAttaches) {
    AddLevel({0.8f, 0.5f, 0.2f}, 0, /*shootBallCount=*/3);
    // A stone straight above the launcher; the only colour of the queue is red.
    WriteMap({{EBallType::Stone, EColorType::Blue, 0, 3, 0}, {C, EColorType::Red, 0, 0, 0}});
    ASSERT_NO_FATAL_FAILURE(StartShooting());
    ASSERT_EQ(Shooter::QueueCount(), 3);

    Press(Screen(0, 0));
    EXPECT_TRUE(play->mIsMouseDown);
    EXPECT_TRUE(LineShown());
    // A tenth of a unit is ten pixels, from x 320 to 330: moving while pressed must keep the aim
    // going.
    engine::Input::InjectPointerMove(Screen(0.1f, 0).x, Screen(0.1f, 0).y);
    Frames(1);
    EXPECT_TRUE(play->mIsMouseDown);
    Release(Screen(0, 0));
    EXPECT_FALSE(play->mIsMouseDown);
    EXPECT_FALSE(LineShown());
    ASSERT_TRUE(play->mFlyBall) << "released above the launcher: a shot";
    // The ball leaves the queue at the moment of firing, not when the shot lands.
    EXPECT_EQ(Shooter::QueueCount(), 2);

    // No second shot while one flies.
    Fire(Screen(0, 0));
    EXPECT_EQ(Shooter::QueueCount(), 2);

    UntilShotEnds();
    ASSERT_FALSE(play->mFlyBall);
    // The id reads layer, phase, index: one layer further out than the stone at 0_3_0, in the same
    // phase.
    ASSERT_NE(At("1_3_0"), nullptr) << "attached below the stone";
    EXPECT_EQ(At("1_3_0")->mColorType, EColorType::Red);
    EXPECT_EQ(Map()->GetBallCount(), 3);
    // Waits long enough for a late refill to show up in the count.
    Seconds(1.0f);
    EXPECT_EQ(Shooter::QueueCount(), 2) << "pushed, nothing added without a burst";
}

TEST_F(ShootingTest, ReleaseBelowTheLauncherFiresNothing) {
    AddLevel({0.8f, 0.5f, 0.2f}, 0, 3);
    WriteMap({{C, EColorType::Red, 0, 0, 0}});
    ASSERT_NO_FATAL_FAILURE(StartShooting());
    // World y -4.5 is pixel 30, close to the bottom edge of the screen.
    Fire(Screen(0, -4.5f));
    EXPECT_FALSE(play->mFlyBall);
    EXPECT_EQ(Shooter::QueueCount(), 3);
}

TEST_F(ShootingTest, NoAimingWhileABurstPlaysOut) {
    AddLevel({0.8f, 0.5f, 0.2f}, 0, 3);
    WriteMap({{C, EColorType::Red, 0, 0, 0}});
    ASSERT_NO_FATAL_FAILURE(StartShooting());
    // Set by hand in place of a real burst, so that this flag alone is what blocks the aiming.
    play->mAnimating = true;
    Fire(Screen(0, 0));
    EXPECT_FALSE(play->mIsMouseDown);
    EXPECT_FALSE(play->mFlyBall);
    play->mAnimating = false;
}

TEST_F(ShootingTest, EmptyQueueThrowsPunishmentRefillsAndBlocksShotsMeanwhile) {
    AddLevel({0.8f, 0.5f, 0.2f}, /*addBallCount=*/2, /*shootBallCount=*/1);
    WriteMap({{EBallType::Stone, EColorType::Blue, 0, 3, 0}, {C, EColorType::Red, 0, 0, 0}});
    ASSERT_NO_FATAL_FAILURE(StartShooting());
    ASSERT_EQ(Shooter::QueueCount(), 1);

    Fire(Screen(0, 0));
    ASSERT_TRUE(play->mFlyBall);
    UntilShotEnds();
    // The count equals the level's addBallCount of 2.
    EXPECT_EQ(play->PunishBallsInFlight(), 2) << "the last ball of the queue burst nothing";

    // Punishment balls in flight: no shot.
    Fire(Screen(0, 0));
    EXPECT_FALSE(play->mFlyBall);

    // The landing of the punishment balls and the refill animation are separate, and a shot is
    // accepted again after both.
    for (int i = 0; i < 300 && (play->PunishBallsInFlight() > 0 || Shooter::mInstance->mAnimating); ++i) Frames(1);
    EXPECT_EQ(play->PunishBallsInFlight(), 0);
    EXPECT_EQ(Shooter::QueueCount(), 1) << "refilled";
    Fire(Screen(0, 0));
    EXPECT_TRUE(play->mFlyBall) << "shots resume once the punishment has landed";
}

TEST_F(ShootingTest, TenthWallTouchEndsAFlatShot) {
    AddLevel({0.8f, 0.5f, 0.2f}, 0, /*shootBallCount=*/3);
    WriteMap({{C, EColorType::Red, 0, 0, 0}});
    ASSERT_NO_FATAL_FAILURE(StartShooting());
    // Read while the ball is still in the queue. Aiming 3 units across and 0.06 up gives a slope
    // of about 0.02, so ten crossings of the 6.4 unit screen climb roughly 1.3 units.
    const engine::Vec3 launch = Shooter::mInstance->m_ShootingQueue[0]->transform()->position();

    // Nearly flat: it crosses the screen ten times while rising less than two units.
    Fire(Screen(3.0f, launch.y + 0.06f));
    ASSERT_TRUE(play->mFlyBall);
    // A handle of the test's own, because the play state lets go of mFlyBall when the shot ends.
    engine::Ptr<FlyBall> fly = play->mFlyBall;
    int touches = 0;
    for (int i = 0; i < 400 && play->mFlyBall; ++i) {
        // Taken before the step, so it keeps the last count seen in flight; the tenth touch
        // happens inside the step that ends the shot.
        touches = fly->mHitWallCount;
        Frames(1);
    }
    EXPECT_FALSE(play->mFlyBall);
    EXPECT_EQ(touches, 9) << "it flew on after nine touches and ended at the next";
    EXPECT_EQ(Map()->GetBallCount(), 1) << "a spent shot attaches nothing";
}
