#include <gtest/gtest.h>

#include "ShootingFixture.h"
#include "engine/core/Resources.h"
#include "game/field/Ball.h"
#include "game/field/GameMap.h"
#include "game/shooting/PunishBall.h"

namespace shoottest {
namespace {

using engine::Vec3;

class PunishBallTest : public ShootingTest {
protected:
    void SetUp() override {
        ShootingTest::SetUp();
        savedDiameter = game::GameMap::mBallDiameter;
        game::GameMap::mBallDiameter = kBall;  // as measured from the ball art on a 2:3 screen
    }
    void TearDown() override {
        game::GameMap::mBallDiameter = savedDiameter;
        ShootingTest::TearDown();
    }

    struct Landing {
        engine::Ptr<engine::GameObject> hit;
        bool hitNothing = false;
        Vec3 where;
        Vec3 velocity;
    };

    // A punishment ball as the play state throws it; every report is recorded and the ball destroyed.
    game::PunishBall* Throw(Vec3 from, Vec3 dir, bool withCallback = true) {
        engine::GameObject* go = engine::Resources::Instantiate("BallPrefabs/Ball");
        go->SetName("PunishBall");
        go->SetLayer(engine::Layers::Define("FlyBall"));
        auto* ball = go->GetComponent<game::Ball>();
        ball->SetBallType(game::EBallType::Color, game::EColorType::Green);
        ball->mIsFlyBall = true;
        auto* pb = go->AddComponent<game::PunishBall>();
        game::PunishBall::CollisionAction action;
        if (withCallback)
            action = [this](game::PunishBall* p, engine::GameObject* hit) {
                landings.push_back({hit, hit == nullptr, p->transform()->position(), p->mVelocity});
                engine::Object::Destroy(p->gameObject());
            };
        pb->StartFly(from, dir, ball, std::move(action));
        return pb;
    }

    std::vector<Landing> landings;
    float savedDiameter = 0;
};

TEST_F(PunishBallTest, StartFlyAimsAtTenUnitsPerSecond) {
    auto* pb = Throw({1, 2, 0}, {0, -3, 0});
    EXPECT_EQ(pb->transform()->position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(pb->mFromPos, (Vec3{1, 2, 0}));
    EXPECT_NEAR(pb->mVelocity.y, -game::PunishBall::kSpeed, 1e-5);
    EXPECT_FLOAT_EQ(pb->mVelocity.x, 0);
}

TEST_F(PunishBallTest, MissStopsAfterFiftyUnitsWithAnEmptyReport) {
    auto* pb = Throw({0, 0, 0}, {1, 0, 0});
    Seconds(4.9f);
    EXPECT_TRUE(landings.empty());
    EXPECT_NEAR(pb->transform()->position().x, 49, 0.2f);
    Seconds(0.5f);
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_TRUE(landings[0].hitNothing);
    EXPECT_GE(landings[0].where.x, 50);
    EXPECT_LT(landings[0].where.x, 50 + game::PunishBall::kSpeed * kFrame + 1e-3f);
    EXPECT_EQ(landings[0].velocity, Vec3{});
}

// It lands at one scaled diameter from the ball it touches; the centre stops it where it is. A slow
// frame moves it far, and the sweep still finds a touch anywhere along the step.
TEST_F(PunishBallTest, LandsOnTheFirstBallOrCentreOnItsPath) {
    struct Case {
        const char* what;
        float dt;
        bool centre;
    } cases[] = {{"ball", kFrame, false}, {"ball, slow frame", 0.5f, false}, {"centre", kFrame, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        landings.clear();
        engine::GameObject* target = c.centre ? HandCentre({0, 0, 0}) : HandBall({0, 0, 0})->gameObject();
        Throw({-3, 0.1f, 0}, {1, 0, 0});
        Frames(static_cast<int>(2.0f / c.dt), c.dt);
        ASSERT_EQ(landings.size(), 1u);
        EXPECT_EQ(landings[0].hit.get(), target);
        EXPECT_EQ(landings[0].velocity, Vec3{});
        if (!c.centre) {
            EXPECT_NEAR(Vec3::Distance(landings[0].where, {0, 0, 0}), kBall, 1e-4);
            EXPECT_NEAR(landings[0].where.y, 0.1f, 1e-5);
        } else {
            // Stopped where the step that touched the centre ended.
            EXPECT_LT(landings[0].where.x, -0.8f + 0.17f);
            EXPECT_GT(landings[0].where.x, -0.8f - 0.01f);
        }
        engine::Object::Destroy(target);
        Frames(1);
    }
}

TEST_F(PunishBallTest, FirstHitOfTheQueryWinsBetweenBallAndCentre) {
    HandCentre({0.7f, 0, 0}, 0.3f);
    game::Ball* ball = HandBall({0.1f, 0.3f, 0});
    // One long step touches the ball first (it lies nearer), then the centre.
    Throw({-1, 0, 0}, {1, 0, 0});
    Frames(1, 0.25f);
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_EQ(landings[0].hit.get(), ball->gameObject());
}

TEST_F(PunishBallTest, GrazeIsSkippedAndFlyFlagIsIgnored) {
    // Passing 0.39 from a ball's centre: |move · diff| stays small and the centres never come closer
    // than 0.88 of a diameter.
    HandBall({0, 0.39f, 0}, "Grazed");
    game::Ball* flagged = HandBall({1, 0, 0}, "Flagged");
    flagged->mIsFlyBall = true;
    Throw({-3, 0, 0}, {1, 0, 0});
    Seconds(1);
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_EQ(landings[0].hit->name(), "Flagged");
}

// A touch that lands it beyond the travel limit ends it with that touch alone, not a second, empty
// report for the same ball.
TEST_F(PunishBallTest, TouchAtTheTravelLimitIsReportedOnce) {
    HandBall({50.8f, 0, 0});
    Throw({0, 0, 0}, {1, 0, 0});
    Frames(45, 0.13f);  // 1.3 units a frame: the step ending at 50.7 touches the ball at 50.4
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_FALSE(landings[0].hitNothing);
    EXPECT_NEAR(landings[0].where.x, 50.4f, 1e-3);
}

TEST_F(PunishBallTest, WithoutACallbackItStillStops) {
    HandBall({0, 0, 0});
    auto* pb = Throw({-3, 0, 0}, {1, 0, 0}, false);
    Seconds(1);
    EXPECT_NE(pb->mVelocity, Vec3{});  // a touch without a handler does not stop it here
    Seconds(5);
    EXPECT_EQ(pb->mVelocity, Vec3{});  // but the travel limit does
    EXPECT_TRUE(landings.empty());
}

TEST_F(PunishBallTest, WithoutABallItDoesNothing) {
    auto* pb = Throw({0, 0, 0}, {1, 0, 0});
    pb->mBall = nullptr;
    Seconds(0.5f);
    EXPECT_EQ(pb->transform()->position(), Vec3{});
}

}  // namespace
}  // namespace shoottest
