#include <gtest/gtest.h>

#include "ShootingFixture.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "game/field/Ball.h"
#include "game/shooting/FlyBall.h"
#include "game/ui/EffectCreator.h"

namespace shoottest {
namespace {

using engine::Vec3;
using Report = RecordingReceiver::Report;

constexpr Vec3 kLaunch{0, -3.7f, 0};

class FlyBallTest : public ShootingTest {
protected:
    // A ball from the template, fired the way the shooter fires it.
    game::FlyBall* Fire(Vec3 from, Vec3 to) {
        engine::GameObject* go = engine::Resources::Instantiate("BallPrefabs/Ball");
        go->SetName("FlyBall");
        auto* ball = go->GetComponent<game::Ball>();
        ball->SetBallType(game::EBallType::Color, game::EColorType::Red);
        ball->mIsFlyBall = true;
        auto* fly = go->AddComponent<game::FlyBall>();
        fly->StartFly(from, to, &receiver);
        receiver.flyBall = go;
        return fly;
    }
    Vec3 Pos(game::FlyBall* fly) const { return fly->transform()->position(); }

    RecordingReceiver receiver;
};

TEST_F(FlyBallTest, StartsTowardsTheTargetAtFlySpeedAndMeasuresItsSprite) {
    auto* fly = Fire(kLaunch, {3, 0, 5});
    const Vec3 v = fly->mVelocity;
    EXPECT_FLOAT_EQ(v.z, 0);
    EXPECT_NEAR(v.Length(), game::FlyBall::FLY_SPEED, 1e-4);
    EXPECT_NEAR(v.y / v.x, 3.7f / 3.0f, 1e-4);
    EXPECT_FLOAT_EQ(fly->mBallSize, 1);  // until its first frame
    Frames(1);
    EXPECT_NEAR(fly->mBallSize, kBall, 1e-5);
    EXPECT_EQ(fly->gameObject()->layer(), engine::Layers::NameToLayer("FlyBall"));
    EXPECT_NEAR(fly->mFlyTime, kFrame, 1e-6);
}

// The step is the speed times the frame, never longer than 0.9 of the diameter.
TEST_F(FlyBallTest, StepIsCappedAtNineTenthsOfTheDiameter) {
    struct Case {
        float dt;
        float step;
    } cases[] = {{1.0f / 60.0f, 0.25f}, {0.1f, 0.9f * kBall}, {0.5f, 0.9f * kBall}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        auto* fly = Fire(kLaunch, {0, 10, 0});
        Frames(1, c.dt);
        EXPECT_NEAR(Pos(fly).y - kLaunch.y, c.step, 1e-4);
        engine::Object::Destroy(fly->gameObject());
        Frames(1);
    }
}

TEST_F(FlyBallTest, ReboundsAtWallsAndCountsEachTouchOnceUntilAnotherWall) {
    Frames(10);  // the walls take their places 0.1 s after the scene starts
    auto* fly = Fire(kLaunch, {3, 0, 0});
    Seconds(1.6f);  // a path of 24 units: just out through the bottom

    // Right, top, left, then the bottom, each met with the ball's centre on the wall's inner face. The
    // receiver turns it round at the first three; at the bottom it goes on through, and staying in
    // that wall is not counted again.
    ASSERT_GE(receiver.reports.size(), 4u);
    const char* names[] = {"RightWall", "TopWall", "LeftWall", "BottomWall"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(receiver.reports[i].kind, Report::HitWall);
        EXPECT_EQ(receiver.reports[i].object, names[i]);
        EXPECT_EQ(receiver.reports[i].count, i + 1);
    }
    const float face = 3.2f - game::Walls::kWallThickness / 2;
    const float topFace = 4.8f - game::Walls::kWallThickness / 2;
    EXPECT_NEAR(receiver.reports[0].flyBallPos.x, face, 1e-3);
    EXPECT_NEAR(receiver.reports[0].flyBallPos.y, kLaunch.y + face * 3.7f / 3.0f, 1e-3);
    EXPECT_NEAR(receiver.reports[1].flyBallPos.y, topFace, 1e-3);
    EXPECT_NEAR(receiver.reports[2].flyBallPos.x, -face, 1e-3);
    EXPECT_NEAR(receiver.reports[3].flyBallPos.y, -topFace, 1e-3);
    EXPECT_EQ(fly->mHitWallCount, 4);
    EXPECT_EQ(fly->mLastHitWall, "BottomWall");
    EXPECT_EQ(receiver.reports.size(), 4u);
    EXPECT_LT(Pos(fly).y, -5);
}

TEST_F(FlyBallTest, SameWallIsIgnoredWhileTheBallStaysInIt) {
    Frames(10);
    receiver.reverseAtWalls = false;
    auto* fly = Fire(kLaunch, {3, 0, 0});
    Seconds(0.45f);
    ASSERT_EQ(receiver.reports.size(), 1u);
    EXPECT_EQ(receiver.reports[0].object, "RightWall");
    EXPECT_GT(Pos(fly).x, 3.5f);
}

// The ball stops where its centre is exactly one diameter from the ball it touched, and says which way
// it was going.
TEST_F(FlyBallTest, BallTouchSnapsToContactAndStops) {
    for (float offset : {0.0f, 0.2f, -0.25f}) {
        SCOPED_TRACE(offset);
        receiver.reports.clear();
        game::Ball* target = HandBall({offset, 0.2f, 0});
        auto* fly = Fire(kLaunch, {0, 0, 0});
        Seconds(0.5f);
        ASSERT_EQ(receiver.reports.size(), 1u);
        const Report& r = receiver.reports[0];
        EXPECT_EQ(r.kind, Report::HitBall);
        EXPECT_EQ(r.object, "FieldBall");
        EXPECT_NEAR(r.dir.x, 0, 1e-5);
        EXPECT_NEAR(r.dir.y, 1, 1e-5);
        EXPECT_NEAR(r.flyBallPos.x, 0, 1e-5);
        EXPECT_NEAR(Vec3::Distance(r.flyBallPos, target->transform()->position()), kBall, 1e-4);
        EXPECT_EQ(fly->mVelocity, Vec3{});
        EXPECT_EQ(Pos(fly), r.flyBallPos);  // stays stopped
        engine::Object::Destroy(fly->gameObject());
        engine::Object::Destroy(target->gameObject());
        Frames(1);
    }
}

TEST_F(FlyBallTest, OtherFlyingBallsAreNotTouched) {
    Frames(10);
    game::Ball* falling = HandBall({0, 0, 0});
    falling->mIsFlyBall = true;
    Fire(kLaunch, {0, 1, 0});
    Seconds(1);
    ASSERT_EQ(receiver.reports.size(), 1u);
    EXPECT_EQ(receiver.reports[0].object, "TopWall");
}

// Passing between two balls with centres 0.35 to either side only grazes them; near the centre piece
// the same graze attaches, and the centre itself is then not reported.
TEST_F(FlyBallTest, GrazesPassUnlessTheCentreIsTouchedInTheSameStep) {
    Frames(10);
    HandBall({-0.35f, 0, 0}, "LeftBall");
    HandBall({0.35f, 0, 0}, "RightBall");
    auto* fly = Fire(kLaunch, {0, 1, 0});
    Seconds(1);
    ASSERT_EQ(receiver.reports.size(), 1u);
    EXPECT_EQ(receiver.reports[0].object, "TopWall");

    receiver.reports.clear();
    engine::Object::Destroy(fly->gameObject());
    HandCentre({0, 0.8f, 0});
    fly = Fire(kLaunch, {0, 1, 0});
    Seconds(1);
    ASSERT_EQ(receiver.reports.size(), 1u);
    EXPECT_EQ(receiver.reports[0].kind, Report::HitBall);
    EXPECT_NEAR(receiver.reports[0].flyBallPos.y, -0.4f * std::cos(std::asin(0.875f)), 1e-3);
    EXPECT_EQ(receiver.Count(Report::HitCenter), 0);
}

TEST_F(FlyBallTest, CentreTouchIsReportedWithoutStopping) {
    HandCentre({0, 1, 0});
    auto* fly = Fire(kLaunch, {0, 1, 0});
    Seconds(0.5f);
    ASSERT_GE(receiver.reports.size(), 1u);
    EXPECT_EQ(receiver.reports[0].kind, Report::HitCenter);
    EXPECT_EQ(receiver.reports[0].object, "BallCenter");
    EXPECT_NEAR(receiver.reports[0].dir.y, 1, 1e-5);
    // The receiver ends the shot; the ball itself flies on.
    EXPECT_NEAR(fly->mVelocity.y, game::FlyBall::FLY_SPEED, 1e-4);
    EXPECT_LT(receiver.reports[0].flyBallPos.y, 1 - 0.8f + 0.26f);
}

TEST_F(FlyBallTest, TrailStaysBehindWhereTheBallStoppedAndFades) {
    auto* lib = engine::GameObject::Create("Effects")->AddComponent<game::EffectCreator>();
    lib->m_PrefabConfig.push_back({"BallTail", [] { return engine::GameObject::Create("BallTail"); }});
    Frames(1);
    HandBall({0, 0.2f, 0});
    auto* fly = Fire(kLaunch, {0, 1, 0});
    Frames(1);
    engine::Ptr<engine::GameObject> tail = fly->mTailEffect;
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->transform()->parent(), fly->transform());
    EXPECT_EQ(tail->transform()->localPosition(), Vec3{});

    Seconds(0.4f);
    ASSERT_EQ(receiver.Count(Report::HitBall), 1);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->transform()->parent(), nullptr);
    const Vec3 stoppedAt = tail->transform()->position();
    engine::Object::Destroy(fly->gameObject());  // as the receiver does
    Seconds(0.3f);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->transform()->position(), stoppedAt);
    Seconds(0.3f);
    EXPECT_FALSE(tail);
}

// A receiver that is a scene object and goes away mid-flight is not called any more.
struct DyingReceiver : engine::Behaviour, game::IFlyBallEventDelegate {
    static inline int calls = 0;
    void OnFlyBallHitBall(engine::GameObject*, Vec3) override { ++calls; }
    void OnFlyballHitWall(engine::GameObject*, int) override { ++calls; }
    void OnFlyballHitCenter(engine::GameObject*, Vec3) override { ++calls; }
};

TEST_F(FlyBallTest, DestroyedReceiverIsNotCalled) {
    Frames(10);
    auto* owner = engine::GameObject::Create("Receiver");
    auto* dying = owner->AddComponent<DyingReceiver>();
    auto* fly = Fire(kLaunch, {0, 1, 0});
    fly->SetDelegate(dying);
    EXPECT_EQ(fly->eventDelegate(), dying);
    engine::Object::Destroy(owner);
    Seconds(1.5f);
    EXPECT_EQ(DyingReceiver::calls, 0);
    EXPECT_EQ(fly->eventDelegate(), nullptr);
    EXPECT_EQ(fly->mHitWallCount, 1);
}

// A flying ball overlapping the cluster (a graze) must not shove the centre's body round.
TEST_F(FlyBallTest, FlyingBallDoesNotPushTheCluster) {
    auto* center = engine::Resources::Instantiate("BallPrefabs/Center");
    auto* member = engine::Resources::Instantiate("BallPrefabs/Ball");
    member->transform()->SetParent(center->transform(), false);
    member->transform()->SetLocalPosition({0, -0.8f, 0});
    auto* fly = Fire({0.1f, -0.8f, 0}, {0.1f, 1, 0});
    fly->mVelocity = {};
    Frames(30);
    auto* rb = center->GetComponent<engine::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_NEAR(rb->angularVelocityRadians(), 0, 1e-5);
    EXPECT_NEAR(center->transform()->eulerAngles().z, 0, 1e-3);
}

}  // namespace
}  // namespace shoottest
