#include <gtest/gtest.h>

#include <algorithm>

#include "FieldFixture.h"
#include "ShotPlanner.h"
#include "engine/physics/Rigidbody.h"
#include "game/field/BallCenter.h"

namespace lctest {
namespace {

using game::EBallType;
using game::EColorType;
using levelcheck::ShotChoice;
using levelcheck::ShotOutcome;
using levelcheck::ShotPlanner;
using levelcheck::ShotPredictor;

class PredictorTest : public FieldTest {
protected:
    // The planner's choice for a red ball, checked against a real flying ball fired the same way:
    // it stops at the predicted ball (or centre) in the predicted slot.
    ShotChoice ChooseAndFly(levelcheck::FieldModel& model) {
        ShotChoice choice = ShotPlanner().Choose(model, *lattice, EColorType::Red);
        const ShotOutcome& o = choice.outcome;
        StopReceiver real = FireReal(choice.direction);
        EXPECT_EQ(real.wallTouches, o.wallTouches);
        if (o.kind == ShotOutcome::Kind::Attach && !o.centre) {
            EXPECT_EQ(real.touched, "Ball_" + lattice->IdOf(o.hitSlot));
            EXPECT_EQ(map->GetBallIDByPosition(real.stoppedAt), lattice->IdOf(o.slot));
            EXPECT_NEAR(real.stoppedAt.x, o.endPoint.x, 1e-3);
            EXPECT_NEAR(real.stoppedAt.y, o.endPoint.y, 1e-3);
        }
        return choice;
    }
    static bool AnyKind(const std::vector<ShotChoice>& fan, ShotOutcome::Kind kind) {
        return std::any_of(fan.begin(), fan.end(), [&](const ShotChoice& c) { return c.outcome.kind == kind; });
    }
};

// Two red balls at the bottom of a blue cluster: a red ball fired straight at them makes three.
TEST_F(PredictorTest, AimsDirectlyAtAReachablePairOfItsColour) {
    MakeMap({0, 0.5f, 0});
    Put(1, 3, 0, EColorType::Red);
    Put(1, 3, 1, EColorType::Red);
    Fill(0, 1, EColorType::Blue);
    levelcheck::FieldModel model = Model();

    ShotChoice choice = ChooseAndFly(model);
    EXPECT_EQ(choice.outcome.kind, ShotOutcome::Kind::Attach);
    EXPECT_EQ(choice.outcome.burst, 3);
    EXPECT_EQ(choice.outcome.wallTouches, 0);
    EXPECT_GT(choice.direction.y, 0.9f) << "the pair is straight above the launch point";
}

// Bombs cover the pair from below: every straight shot at it would touch one. The chosen shot
// touches no bomb, and the prediction of the covered directions says so.
TEST_F(PredictorTest, NeverTouchesABombInTheWay) {
    MakeMap({0, 0.5f, 0});
    Put(1, 3, 0, EColorType::Red);
    Put(1, 3, 1, EColorType::Red);
    Fill(0, 1, EColorType::Blue);
    Put(2, 3, 0, EColorType::Green, EBallType::Bomb);
    Put(2, 3, 1, EColorType::Green, EBallType::Bomb);
    Put(2, 2, 3, EColorType::Green, EBallType::Bomb);
    levelcheck::FieldModel model = Model();

    EXPECT_TRUE(AnyKind(ShotPlanner().Fan(model, *lattice, EColorType::Red), ShotOutcome::Kind::Bomb));
    ShotChoice choice = ChooseAndFly(model);
    EXPECT_NE(choice.outcome.kind, ShotOutcome::Kind::Bomb);
    EXPECT_GT(choice.score, -1e8);
}

// Passing a bomb closer than the physics' own sweep can be trusted to tell apart counts as touching it.
TEST_F(PredictorTest, AGrazedBombCountsAsTouched) {
    // A shot past the bomb's outer side, `clearance` beyond a touch, that stops at a ball just past it.
    auto pass = [&](float clearance) {
        MakeMap({0, 0.5f, 0});
        Put(3, 1, 0, EColorType::Green, EBallType::Bomb);
        levelcheck::FieldModel model = Model();
        const engine::Vec2 bomb = model.SlotWorld(*lattice, levelcheck::Lattice::IndexOf(3, 1, 0), model.rotationDeg);
        const float reach = 0.5f * model.flyBallSize + model.ballRadius;
        const engine::Vec2 toBomb = (bomb - kLaunch).Normalized();
        const engine::Vec2 side{toBomb.y, -toBomb.x};
        const engine::Vec2 beside = bomb + side * (reach + clearance);
        const engine::Vec2 dir = (beside - kLaunch).Normalized();
        const engine::Vec2 stop = beside + dir * 0.9f;
        const std::string backstop = map->GetBallIDByPosition({stop.x, stop.y, 0});
        int32_t l, p, i;
        EXPECT_TRUE(game::GameMap::ParseBallID(backstop, l, p, i)) << backstop;
        Put(l, p, i, EColorType::Blue);
        model = Model();
        const ShotOutcome o = ShotPredictor(model, *lattice).Predict(dir, EColorType::Red);
        EXPECT_EQ(o.hitSlot, levelcheck::Lattice::IndexOf(l, p, i)) << "the shot ends at the ball past the bomb";
        engine::Object::Destroy(map->gameObject());
        engine::Engine::Step(kFrame);
        return std::make_pair(o, ShotPlanner::Score(o, model));
    };
    const auto [close, closeScore] = pass(0.01f);
    EXPECT_TRUE(close.bombGrazed);
    EXPECT_LT(closeScore, -1e8);
    const auto [clear, clearScore] = pass(0.15f);
    EXPECT_FALSE(clear.bombGrazed);
    EXPECT_GT(clearScore, -1e4);
}

// The only red pair sits on top of the cluster, out of reach of any straight shot; a shot off the
// walls comes down onto it.
TEST_F(PredictorTest, FindsTheReboundShotWhenNoStraightOneBursts) {
    MakeMap({0, 0.8f, 0});
    Put(2, 0, 0, EColorType::Red);
    Put(2, 0, 1, EColorType::Red);
    Fill(0, 2, EColorType::Blue);
    levelcheck::FieldModel model = Model();

    ShotChoice choice = ChooseAndFly(model);
    EXPECT_EQ(choice.outcome.kind, ShotOutcome::Kind::Attach);
    EXPECT_EQ(choice.outcome.burst, 3);
    EXPECT_GE(choice.outcome.wallTouches, 1);
}

// With a star, an open path to the centre wins at once; without one, it only attaches.
TEST_F(PredictorTest, ReachingTheCentreWinsOnlyAfterTheFirstStar) {
    MakeMap({0, 0.5f, 0});
    Put(0, 0, 0, EColorType::Blue);
    Put(0, 0, 1, EColorType::Blue);
    levelcheck::FieldModel model = Model(/*stars=*/1);
    ShotPredictor predictor(model, *lattice);
    EXPECT_EQ(predictor.Predict({0, 1}, EColorType::Red).kind, ShotOutcome::Kind::Win);
    EXPECT_EQ(ShotPlanner().Choose(model, *lattice, EColorType::Red).outcome.kind, ShotOutcome::Kind::Win);

    model.stars = 0;
    const ShotOutcome noStar = ShotPredictor(model, *lattice).Predict({0, 1}, EColorType::Red);
    EXPECT_EQ(noStar.kind, ShotOutcome::Kind::Attach);
    EXPECT_TRUE(noStar.centre);
    EXPECT_TRUE(noStar.attached);
}

// The turn foreseen for the coming frames follows the centre's damped spin as the physics runs it.
TEST_F(PredictorTest, ForeseesTheCentresDampedTurn) {
    MakeMap({0, 0.5f, 0});
    Fill(0, 1, EColorType::Blue);
    Model();
    auto* body = map->GetCenter()->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->SetAngularVelocityRadians(1.5f);
    const levelcheck::FieldModel model = levelcheck::FieldModel::FromField(*map, *lattice, kLaunch);
    const std::vector<levelcheck::FieldModel::Turn> turns = model.TurnsAhead(41);
    float unwrapped = model.rotationDeg;
    for (int f = 1; f <= 40; ++f) {
        engine::Engine::Step(kFrame);
        const float a = map->GetCenter()->transform()->eulerAngles().z;
        unwrapped += std::remainder(a - unwrapped, 360.0f);
        ASSERT_NEAR(unwrapped, turns[static_cast<size_t>(f)].angleDeg, 0.05f) << "frame " << f;
    }
    EXPECT_GT(unwrapped - model.rotationDeg, 20.0f) << "it did turn";
}

// A ball that would grow the cluster into a wall's reach is scored as a near-certain loss.
TEST_F(PredictorTest, AttachingWithinAWallsReachIsDanger) {
    MakeMap({0, 0.5f, 0});
    Fill(0, 5, EColorType::Blue);  // layer 5 reaches 2.8 from the centre; the side walls are 3.1 away
    levelcheck::FieldModel model = Model();
    const int corner = levelcheck::Lattice::IndexOf(6, 1, 0);
    EXPECT_TRUE(model.InWallZone(*lattice, corner));
    EXPECT_FALSE(model.InWallZone(*lattice, levelcheck::Lattice::IndexOf(4, 1, 0)));
    ShotOutcome o = ShotPredictor(model, *lattice).Resolve(model.SlotWorld(*lattice, corner, model.rotationDeg), {1, 0},
                                                           levelcheck::Lattice::IndexOf(5, 1, 0), false, 3,
                                                           EColorType::Red);
    EXPECT_TRUE(o.attached);
    EXPECT_TRUE(o.danger);
    EXPECT_LT(ShotPlanner::Score(o, model), -1e4);
}

}  // namespace
}  // namespace lctest
