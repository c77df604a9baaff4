/*
 * Stages small scenes of circles and boxes, lets them touch, and compares the enter and exit
 * reports gathered by ContactLog with the touches the geometry must give. Logs and hooks are
 * attached before the first step, so the first touch is not missed. Steps advances physics alone;
 * the tests that destroy objects from a hook run Engine::Step instead, since destroys flush at
 * frame end. Those tests count reports in a local variable, which outlives the logs that go with
 * their objects.
 */
#include "PhysicsFixture.h"
#include "engine/core/Transform.h"

using namespace engine;

class ContactTest : public PhysicsTest {
protected:
    // A dynamic ball of radius 0.25 at height `y` above a static floor whose top is at 0.
    GameObject* BallOverFloor(float y) {
        floor = Box("floor", {0, -0.5f}, {10, 1}, Layer("Wall"));
        floorLog = floor->AddComponent<ContactLog>();
        auto* ball = Circle("ball", {0, y}, 0.25f, Layer("Ball"));
        ball->AddComponent<Rigidbody>();
        return ball;
    }
    GameObject* floor = nullptr;
    ContactLog* floorLog = nullptr;
};

TEST_F(ContactTest, FallingBallReportsItsFirstTouchOnlyToBothSides) {
    auto* ball = BallOverFloor(1.0f);
    auto* log = ball->AddComponent<ContactLog>();
    Steps(50);  // falls, lands and rests
    ASSERT_EQ(log->Enters(), 1);
    EXPECT_EQ(log->Exits(), 0);
    const auto& e = log->entries[0];
    EXPECT_EQ(e.other, "floor");
    EXPECT_NEAR(e.normal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(e.normal.y, -1.0f, 1e-4f);  // from the ball towards the floor
    EXPECT_NEAR(e.point.y, 0.0f, 0.02f);
    EXPECT_GT(e.relativeVelocity.y, 2.0f);  // the floor comes up at the ball
    // The floor hears of the same touch with both vectors turned round: the normal points from the
    // log's owner to the other object, and the velocity is the other's minus the owner's.
    ASSERT_EQ(floorLog->Enters(), 1);
    EXPECT_EQ(floorLog->entries[0].other, "ball");
    EXPECT_NEAR(floorLog->entries[0].normal.y, 1.0f, 1e-4f);
    EXPECT_LT(floorLog->entries[0].relativeVelocity.y, -2.0f);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.02f);

    // Lifted off: one release.
    ball->transform()->SetPosition({0, 3, 0});
    Steps(1);
    EXPECT_EQ(log->Exits(), 1);
    EXPECT_EQ(floorLog->Exits(), 1);
}

TEST_F(ContactTest, KinematicPushesDynamicAndBothHearOfIt) {
    Physics::SetGravity({0, 0});
    auto* ball = Circle("ball", {1, 0}, 0.25f);
    ball->AddComponent<Rigidbody>();
    auto* ballLog = ball->AddComponent<ContactLog>();
    auto* paddle = Box("paddle", {-1, 0}, {0.2f, 1});
    auto* rb = paddle->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    auto* paddleLog = paddle->AddComponent<ContactLog>();
    for (int i = 1; i <= 40; ++i) {
        // The target moves 0.05 per step and ends at -1 + 0.05 * 40 = 1. The paddle's face is 0.1
        // ahead of its centre and the ball's near side is at 0.75, so they meet around i = 33,
        // with the paddle at 0.65.
        rb->MovePosition({-1 + 0.05f * i, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(paddle->transform()->position().x, 1.0f, 1e-4f);  // got exactly where it was sent
    EXPECT_EQ(ballLog->Enters(), 1);
    EXPECT_EQ(paddleLog->Enters(), 1);
    EXPECT_GT(ball->transform()->position().x, 1.2f);  // pushed out of the way

    rb->MoveRotation(45);
    Steps(1);
    EXPECT_NEAR(rb->rotationDegrees(), 45.0f, 1e-3f);
    EXPECT_NEAR(paddle->transform()->eulerAngles().z, 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rb->angularVelocityRadians(), 0.0f);  // the turn lasted one step
}

TEST_F(ContactTest, KinematicAgainstStaticIsNotReported) {
    auto* wall = Box("wall", {0, 0}, {1, 1});
    auto* wallLog = wall->AddComponent<ContactLog>();
    // The probe reaches left to 0.35 and the wall right to 0.5, so they overlap by 0.15 from the
    // start: the silence comes from the body types, not from a gap.
    auto* probe = Circle("probe", {0.6f, 0}, 0.25f);
    probe->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Steps(5);
    EXPECT_EQ(wallLog->Enters(), 0);
}

TEST_F(ContactTest, IgnoredLayersPassThroughUntilTheMatrixChangesBack) {
    auto* ball = BallOverFloor(0.5f);
    auto* log = ball->AddComponent<ContactLog>();
    Physics::IgnoreLayerCollision("Ball", "Wall");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layer("Wall"), Layer("Ball")));
    Steps(20);
    EXPECT_EQ(log->Enters(), 0);
    EXPECT_LT(ball->transform()->position().y, 0.0f);  // sinking into the floor

    Physics::IgnoreLayerCollision("Ball", "Wall", false);
    // The ball is still inside the floor, whose underside is at -1, so the restored pair gives an
    // enter on the next step without a new approach.
    Steps(1);
    EXPECT_EQ(log->Enters(), 1);

    LogCapture cap;
    Physics::IgnoreLayerCollision(3, 40);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Physics:IgnoreLayerCollision:layer out of range"));
}

// A dynamic centre pinned at the origin with two children whose colliders overlap a wall on the right.
TEST_F(ContactTest, CompoundChildrenReportEachTouchAndTheBodyObjectOnce) {
    auto* wall = Box("wall", {1.4f, 0}, {0.3f, 4}, Layer("Wall"));
    auto* wallLog = wall->AddComponent<ContactLog>();
    auto* center = GameObject::Create("center");
    auto* rb = center->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // The circles reach x = 1.3 and the wall starts at 1.25. The frozen position keeps the body
    // from being pushed out of this overlap, which would end the touches.
    rb->SetConstraints(RigidbodyConstraints::FreezePosition);
    auto* centerLog = center->AddComponent<ContactLog>();
    auto* a = Circle("a", {1, 0.4f}, 0.3f, Layer("Ball"), center->transform());
    auto* b = Circle("b", {1, -0.4f}, 0.3f, Layer("Ball"), center->transform());
    auto* aLog = a->AddComponent<ContactLog>();
    auto* bLog = b->AddComponent<ContactLog>();
    Steps(3);
    EXPECT_EQ(aLog->Enters(), 1);
    EXPECT_EQ(bLog->Enters(), 1);
    // The children have no Rigidbody, so their colliders belong to the centre's body. Its object
    // hears one enter for the wall as a whole, while the wall hears one for each child that
    // touches it.
    EXPECT_EQ(centerLog->Enters(), 1);
    EXPECT_EQ(wallLog->Enters(), 2);
    EXPECT_EQ(aLog->entries[0].other, "wall");

    // One child leaves: the body still touches the wall through the other.
    a->SetActive(false);
    Steps(1);
    EXPECT_EQ(wallLog->Exits(), 1);
    EXPECT_EQ(centerLog->Exits(), 0);
    b->SetActive(false);
    Steps(1);
    EXPECT_EQ(centerLog->Exits(), 1);
}

TEST_F(ContactTest, MovingAChildInsideItsBodyDoesNotReportNewTouches) {
    auto* wall = Box("wall", {1.4f, 0}, {0.3f, 4});
    auto* center = GameObject::Create("center");
    auto* rb = center->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    auto* child = Circle("child", {1, 0}, 0.3f, 0, center->transform());
    auto* log = child->AddComponent<ContactLog>();
    (void)wall;
    for (int i = 0; i < 10; ++i) {
        // x runs through 1.00, 1.01 and 1.02, so the circle's edge stays between 1.30 and 1.32,
        // past the wall's face at 1.25. The touch is unbroken and must not turn into exit and
        // enter pairs as the collider moves within the body.
        child->transform()->SetLocalPosition({1.0f + 0.01f * (i % 3), 0, 0});  // a settling shake
        Steps(1);
    }
    EXPECT_EQ(log->Enters(), 1);
    EXPECT_EQ(log->Exits(), 0);
}

// Several balls land in the same step; the first report destroys one and deactivates the rest.
TEST_F(ContactTest, ReportsSkipObjectsGoneDuringEarlierReports) {
    Box("floor", {0, -0.5f}, {20, 1});
    std::vector<GameObject*> balls;
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 4; ++i) {
        // Equal heights make the balls land in the same step, and a spacing of 1 against a
        // diameter of 0.5 keeps them from touching each other.
        auto* b = Circle("ball" + std::to_string(i), {i * 1.0f, 0.5f}, 0.25f);
        b->AddComponent<Rigidbody>();
        balls.push_back(b);
        logs.push_back(b->AddComponent<ContactLog>());
    }
    int reports = 0;
    for (auto* log : logs) {
        // log is captured by value because the loop variable is gone when the hook runs; the
        // counter and the list are captured by reference and outlive the stepping.
        log->onEnter = [&, log](const Collision& c) {
            ++reports;
            // Destroy waits for the frame end, so log and its object can still be used below;
            // SetActive(false) works at once and is what silences the other balls.
            Object::Destroy(log->gameObject());
            for (auto* b : balls)
                if (b != log->gameObject()) b->SetActive(false);
            Object::Destroy(c.gameObject.get());  // the floor too
        };
    }
    for (int i = 0; i < 60; ++i) Engine::Step(1.0f / 60.0f);  // lands; destroys flush at frame end
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(GameObject::Find("floor"), nullptr);
    // The world goes on without them.
    auto* late = Circle("late", {0, 1}, 0.25f);
    late->AddComponent<Rigidbody>();
    for (int i = 0; i < 10; ++i) Engine::Step(1.0f / 60.0f);
    EXPECT_LT(late->transform()->position().y, 1.0f);
}

TEST_F(ContactTest, DestroyingTheOtherSideMidContactIsSafe) {
    auto* ball = BallOverFloor(0.26f);
    auto* log = ball->AddComponent<ContactLog>();
    int reports = 0;
    log->onEnter = [&](const Collision& c) {
        ++reports;
        Object::Destroy(c.gameObject.get());
    };
    floorLog->onEnter = [&](const Collision& c) {
        ++reports;
        Object::Destroy(c.gameObject.get());
    };
    for (int i = 0; i < 10; ++i) Engine::Step(1.0f / 60.0f);
    // Both hooks run although the first one destroys the other side: the destroy is deferred, so
    // the second object is still there when its report comes.
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(GameObject::Find("floor"), nullptr);
    EXPECT_EQ(GameObject::Find("ball"), nullptr);
}

TEST_F(ContactTest, TriggersDoNotCollideOrReport) {
    auto* ball = BallOverFloor(0.5f);
    floor->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* log = ball->AddComponent<ContactLog>();
    Steps(20);
    EXPECT_EQ(log->Enters(), 0);
    EXPECT_LT(ball->transform()->position().y, 0.0f);
}

// The field is torn down (centre and all its balls) from inside a report of one of its balls.
TEST_F(ContactTest, DestroyingAWholeClusterFromAReportIsSafe) {
    Box("wall", {1.4f, 0}, {0.3f, 4});
    auto* center = GameObject::Create("center");
    auto* rb = center->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidbodyConstraints::FreezePosition);
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 8; ++i) {
        // The circles sit at y from -0.7 to 0.7 and each reaches x = 1.3, 0.05 into the wall, so
        // all eight have an enter due in the first step.
        auto* ball = Circle("ball" + std::to_string(i), {1, -0.7f + 0.2f * i}, 0.3f, 0, center->transform());
        logs.push_back(ball->AddComponent<ContactLog>());
    }
    int reports = 0;
    for (auto* log : logs)
        log->onEnter = [&, center](const Collision&) {
            ++reports;
            center->SetActive(false);  // fixtures go now, before the other reports of this step
            Object::Destroy(center);
        };
    for (int i = 0; i < 5; ++i) Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(GameObject::Find("center"), nullptr);
    // The counts show that the centre's body and its eight fixtures left the physics world too,
    // not just the GameObject.
    EXPECT_EQ(Physics::BodyCount(), 1);  // the wall
    EXPECT_EQ(Physics::FixtureCount(), 1);
}
