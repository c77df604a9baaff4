/*
 * Checks how rigid bodies move, turn and share colliders with the objects below them. Many tests
 * build a cluster, a pinned centre whose child balls add their colliders to its body, then push
 * it, take balls out or put them back. Transforms and bodies are brought together by a step or by
 * Physics::SyncTransforms, so fixture counts are read after one of these. Steps last kStep, 50 to
 * the second, and the expected values are worked out from that.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Transform.h"

using namespace engine;

// Cluster fills `center` and `balls`, which the tests then use to reach the single parts.
class BodyTest : public PhysicsTest {
protected:
    // A centre pinned at `at` with `n` balls of radius 0.25 on a ring of radius 1 around it.
    Rigidbody* Cluster(int n, Vec2 at = {0, 0}) {
        // Build at most one cluster per test: `center` is replaced by a second call, while `balls`
        // keeps growing.
        center = GameObject::Create("center");
        center->transform()->SetPosition({at.x, at.y, 0});
        auto* rb = center->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        // Without drag a spin keeps its rate, so tests can work out angles as rate times time.
        rb->SetAngularDrag(0);
        // Holds the centre in place but leaves it free to turn.
        rb->SetConstraints(RigidbodyConstraints::FreezePosition);
        center->AddComponent<CircleCollider>()->SetRadius(0.5f);
        for (int i = 0; i < n; ++i) {
            // Ball 0 is at (1, 0) and the rest follow anticlockwise. With 12 balls, neighbours are
            // about 0.518 apart, just over their 0.5 diameter, so they don't touch.
            float a = 2 * kPi * i / n;
            // The balls get no Rigidbody, so their colliders belong to the centre's body: n + 1
            // fixtures in all.
            balls.push_back(Circle("ball" + std::to_string(i), {std::cos(a), std::sin(a)}, 0.25f, Layer("Ball"),
                                   center->transform()));
        }
        return rb;
    }
    GameObject* center = nullptr;
    std::vector<GameObject*> balls;
};

TEST_F(BodyTest, GravityPullsDynamicBodiesAndTheTransformFollowsKeepingDepth) {
    auto* go = Circle("faller", {0, 10}, 0.25f);
    // Depth plays no part in the 2D simulation; the -2 has to come through the fall unchanged.
    go->transform()->SetPosition({0, 10, -2});
    auto* rb = go->AddComponent<Rigidbody>();
    auto* floating = Circle("floating", {5, 10}, 0.25f);
    floating->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* half = Circle("half", {10, 10}, 0.25f);
    half->AddComponent<Rigidbody>()->SetGravityScale(0.5f);
    Steps(50);  // one second
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    // Velocity is updated before position, so the fall is 9.81 × 0.02² × 1275 = 5.00 and not
    // 4.905; the tolerance covers that difference.
    EXPECT_NEAR(go->transform()->position().y, 10 - 0.5f * 9.81f, 0.15f);  // semi-implicit Euler
    EXPECT_FLOAT_EQ(go->transform()->position().z, -2.0f);
    EXPECT_NEAR(rb->position().y, go->transform()->position().y, 1e-5f);
    EXPECT_FLOAT_EQ(floating->transform()->position().y, 10.0f);
    EXPECT_NEAR(half->GetComponent<Rigidbody>()->velocity().y, -9.81f * 0.5f, 1e-3f);

    // With gravity gone nothing acts on the body, so the speed it has gained must stay exactly the
    // same.
    Physics::SetGravity({0, 0});
    float vy = rb->velocity().y;
    Steps(5);
    EXPECT_FLOAT_EQ(rb->velocity().y, vy);
}

// An off-centre push on a free body with the given constraints, without gravity.
struct ConstraintCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    RigidbodyConstraints constraints;
    // Whether the body leaves its place at all, and whether it turns by more than one degree.
    bool moves, turns;
    // Whether that coordinate must still be exactly 0 after the push.
    bool xFixed, yFixed;
    // Found by GoogleTest through argument lookup, so a failure prints the case's name and not its
    // raw bytes.
    friend void PrintTo(const ConstraintCase& c, std::ostream* os) { *os << c.name; }
};

class ConstraintTest : public PhysicsTest, public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(ConstraintTest, OffCentrePush) {
    const ConstraintCase& c = GetParam();
    auto* go = Box("body", {0, 0}, {1, 1});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetConstraints(c.constraints);
    // The point is straight above the centre, so only the x part turns the body: torque -0.5 × 100
    // = -50, clockwise. The y part is there to test movement along y.
    rb->AddForceAtPosition({100, 100, 0}, {0, 0.5f, 0});
    Steps(20);
    Vec3 p = go->transform()->position();
    float turn = rb->rotationDegrees();
    EXPECT_EQ(std::fabs(turn) > 1.0f, c.turns) << turn;
    // Compared exactly, because a frozen axis may not drift even slightly.
    EXPECT_EQ(p.x == 0.0f, c.xFixed) << p.x;
    EXPECT_EQ(p.y == 0.0f, c.yFixed) << p.y;
    EXPECT_EQ(p.x != 0.0f || p.y != 0.0f, c.moves);
    if (!c.turns) {
        EXPECT_FLOAT_EQ(rb->angularVelocityRadians(), 0.0f);
    }
}

// The flags are in the order moves, turns, x fixed, y fixed. Freezing depth alone gives the same
// row as None, since the simulation has no z movement to freeze.
INSTANTIATE_TEST_SUITE_P(
    Constraints, ConstraintTest,
    ::testing::Values(ConstraintCase{"None", RigidbodyConstraints::None, true, true, false, false},
                      ConstraintCase{"FreezeRotation", RigidbodyConstraints::FreezeRotation, true, false, false, false},
                      ConstraintCase{"FreezeX", RigidbodyConstraints::FreezePositionX, true, true, true, false},
                      ConstraintCase{"FreezeY", RigidbodyConstraints::FreezePositionY, true, true, false, true},
                      ConstraintCase{"DepthOnlyIsAFreeBody", RigidbodyConstraints::FreezePositionZ, true, true, false,
                                     false},
                      ConstraintCase{"Pinned", RigidbodyConstraints::FreezePosition, false, true, true, true},
                      ConstraintCase{"FreezeAll", RigidbodyConstraints::FreezeAll, false, false, true, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(BodyTest, APushAtAPointTurnsThePinnedClusterAndItsBallsGoAlong) {
    auto* rb = Cluster(12);
    // The comma makes the sync run first; it attaches the colliders of the 12 balls and the centre
    // before they are counted.
    ASSERT_EQ((Physics::SyncTransforms(), rb->fixtureCount()), 13);
    // Pushing the top to the right turns clockwise.
    rb->AddForceAtPosition({4, 0, 0}, {0, 1, 0});
    // The force acts for one step only, so the rate read after it is the one the body keeps.
    Steps(1);
    float w = rb->angularVelocityRadians();
    EXPECT_LT(w, 0.0f);
    Steps(49);
    EXPECT_EQ(center->transform()->position(), (Vec3{0, 0, 0}));
    // Brings the angle into -180 to 180, so that 350 reads as -10 and can be compared with a
    // negative turn.
    float turned = std::remainder(center->transform()->eulerAngles().z, 360.0f);
    EXPECT_NEAR(turned, w * kRad2Deg, 0.5f);  // no drag: one second at that rate
    // The first ball (at +x) went round with the centre, and queries find it there.
    Vec3 p = balls[0]->transform()->position();
    EXPECT_NEAR(p.x, std::cos(w), 1e-3f);
    EXPECT_NEAR(p.y, std::sin(w), 1e-3f);
    // Starts at three times the ball's distance and goes straight towards the centre, so this ball
    // is the first one in the way.
    auto hit = Physics::SphereCast({p.x * 3, p.y * 3, 0}, 0.1f, {-p.x, -p.y, 0}, 10, Mask({"Ball"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "ball0");
    // The hit names the ball's object but the centre's body, because the ball has none of its own.
    EXPECT_EQ(hit->rigidbody.get(), rb);
}

TEST_F(BodyTest, MassScalesTheTurnAndTheInertiaFollowsTheFixtures) {
    auto* rb = Cluster(12);
    Physics::SyncTransforms();
    float full = rb->inertia();
    EXPECT_GT(full, 0.0f);
    // The shape is unchanged, so the inertia must follow the mass in proportion.
    rb->SetMass(0.5f);
    EXPECT_NEAR(rb->inertia(), full * 0.5f, full * 1e-4f);

    // Half the mass, twice the turn from the same push.
    rb->SetMass(1.0f);
    rb->AddForceAtPosition({1, 0, 0}, {0, 1, 0});
    Steps(1);
    float heavy = rb->angularVelocityRadians();
    // Clears the first spin, which would otherwise add to the second push and spoil the
    // comparison.
    rb->SetAngularVelocityRadians(0);
    rb->SetMass(0.5f);
    rb->AddForceAtPosition({1, 0, 0}, {0, 1, 0});
    Steps(1);
    EXPECT_NEAR(rb->angularVelocityRadians(), 2 * heavy, std::fabs(heavy) * 1e-3f);

    // At the same mass, losing the outer balls leaves a body that is easier to turn.
    rb->SetMass(1.0f);
    // Inactive balls leave the body at the next sync, and the inertia is worked out again from the
    // centre's disc alone.
    for (auto* b : balls) b->SetActive(false);
    Physics::SyncTransforms();
    EXPECT_EQ(rb->fixtureCount(), 1);
    EXPECT_LT(rb->inertia(), full);
    EXPECT_NEAR(rb->inertia(), 0.5f * 0.5f * 0.5f, 1e-4f);  // a disc of radius 0.5 and mass 1

    // A value set by hand replaces the computed one until ResetInertia goes back to the fixtures.
    rb->SetInertia(3);
    EXPECT_FLOAT_EQ(rb->inertia(), 3.0f);
    rb->ResetInertia();
    EXPECT_NEAR(rb->inertia(), 0.125f, 1e-4f);
}

TEST_F(BodyTest, AngularDragSlowsTheSpinAndNoDragKeepsIt) {
    auto* rb = Cluster(6);
    rb->SetAngularVelocityRadians(2);
    Steps(50);
    EXPECT_NEAR(rb->angularVelocityRadians(), 2.0f, 1e-3f);
    rb->SetAngularDrag(1);
    Steps(50);
    // Each step divides the rate by 1 + drag × kStep. After 50 steps that is 2 / 1.02^50, about
    // 0.743.
    EXPECT_NEAR(rb->angularVelocityRadians(), 2.0f * std::pow(1.0f / (1.0f + kStep), 50.0f), 1e-3f);
}

TEST_F(BodyTest, AngularVelocityUnitsAndLimit) {
    auto* rb = Cluster(6);
    rb->SetAngularVelocityDegrees(90);
    EXPECT_NEAR(rb->angularVelocityRadians(), kPi / 2, 1e-5f);
    EXPECT_NEAR(rb->angularVelocity().z, kPi / 2, 1e-5f);
    Steps(50);
    EXPECT_NEAR(rb->rotationDegrees(), 90.0f, 0.1f);
    EXPECT_NEAR(center->transform()->eulerAngles().z, 90.0f, 0.1f);

    // The game's spin drives it up to 35 rad/s, inside the default limit.
    rb->SetAngularVelocity({0, 0, 35});
    Steps(1);
    EXPECT_NEAR(rb->angularVelocityRadians(), 35.0f, 1e-3f);
    // The new limit applies at once to the current spin, without waiting for a step.
    rb->SetMaxAngularVelocity(10);
    EXPECT_FLOAT_EQ(rb->angularVelocityRadians(), 10.0f);

    // Freezing stops the spin at once, and a rate set while frozen is dropped. Thawing doesn't
    // bring it back, so it is set again below.
    rb->SetFreezeRotation(true);
    EXPECT_FLOAT_EQ(rb->angularVelocityRadians(), 0.0f);
    rb->SetAngularVelocityRadians(5);
    EXPECT_FLOAT_EQ(rb->angularVelocityRadians(), 0.0f);
    rb->SetFreezeRotation(false);
    rb->SetAngularVelocityRadians(5);
    EXPECT_FLOAT_EQ(rb->angularVelocityRadians(), 5.0f);
}

TEST_F(BodyTest, ABallReparentedToTheWorldGetsItsOwnBodyAndFalls) {
    auto* rb = Cluster(6);
    Physics::SyncTransforms();
    ASSERT_EQ(rb->fixtureCount(), 7);
    GameObject* ball = balls[0];
    EXPECT_EQ(ball->GetComponent<Collider>()->attachedRigidbody(), rb);

    // Out of the centre's tree first, so the body added next is the ball's own and not part of the
    // cluster.
    ball->transform()->SetParent(nullptr);
    auto* own = ball->AddComponent<Rigidbody>();
    own->AddForce({0, 100, 0});  // one step of push upwards: +2 units/s
    Steps(1);
    EXPECT_EQ(rb->fixtureCount(), 6);
    EXPECT_EQ(own->fixtureCount(), 1);
    EXPECT_EQ(ball->GetComponent<Collider>()->attachedRigidbody(), own);
    // The push and one step of gravity together: 2 - 0.196 = 1.804.
    EXPECT_NEAR(own->velocity().y, 2.0f - 9.81f * kStep, 1e-3f);
    Steps(49);
    // After a second the push has given about +2 and gravity about -5, which leaves the ball near
    // -3.
    EXPECT_LT(ball->transform()->position().y, -2.0f);
    EXPECT_EQ(center->transform()->position(), (Vec3{0, 0, 0}));

    // Back into the cluster: the body goes and the collider joins the centre again.
    Object::Destroy(own);
    // A step of zero length carries out the destroy without moving anything.
    Engine::Step(0.0f);
    ball->transform()->SetParent(center->transform());
    Physics::SyncTransforms();
    EXPECT_EQ(rb->fixtureCount(), 7);
}

TEST_F(BodyTest, AKinematicBallRidesInItsClusterUntilItIsSetFree) {
    Physics::IgnoreLayerCollision("Ball", "Ball");  // the falling ball would catch its neighbours
    auto* rb = Cluster(6);
    // A kinematic body below another body merges into it: its collider counts as the centre's and
    // it turns at the centre's rate.
    for (auto* b : balls) b->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Physics::SyncTransforms();
    auto* loose = balls[1]->GetComponent<Rigidbody>();
    EXPECT_TRUE(loose->isMerged());
    EXPECT_EQ(rb->fixtureCount(), 7);
    rb->SetAngularVelocityRadians(1);
    Steps(1);
    EXPECT_NEAR(loose->angularVelocityRadians(), 1.0f, 1e-4f);

    // Falling, as the field lets a ball go: dynamic, gravity on, no turning, one push.
    loose->SetIsKinematic(false);
    // The flags combine with |; without rotation the push at the centre gives pure movement.
    loose->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
    // 100 units of force for 0.02 s on a mass of 1 give 2 units a second.
    loose->AddForce({100, 0, 0});
    Steps(1);
    EXPECT_FALSE(loose->isMerged());
    EXPECT_EQ(rb->fixtureCount(), 6);
    EXPECT_EQ(loose->fixtureCount(), 1);
    EXPECT_NEAR(loose->velocity().x, 2.0f, 1e-3f);
    Vec3 before = balls[1]->transform()->position();
    Steps(25);
    Vec3 after = balls[1]->transform()->position();
    // Still a child of the turning centre, but its own body decides where it is.
    EXPECT_LT(after.y, before.y - 0.5f);
    // 25 steps are half a second, so 2 units a second make 1 unit. If the ball still turned with
    // its parent, the distance would be off.
    EXPECT_NEAR(after.x - before.x, 2.0f * 0.5f, 0.05f);
}

TEST_F(BodyTest, InactiveBodiesLeaveTheWorldAndComeBackWithTheirMotion) {
    auto* go = Circle("b", {0, 0}, 0.25f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Steps(1);
    // Counted after a step, so the body is sure to be in the world.
    int bodies = Physics::BodyCount();
    go->SetActive(false);
    // Deactivating takes the body out at once, with no step between.
    EXPECT_EQ(Physics::BodyCount(), bodies - 1);
    Steps(10);
    go->SetActive(true);
    Steps(1);
    EXPECT_EQ(Physics::BodyCount(), bodies);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
    // One step before the pause and one after it, 0.04 units; the ten steps in between must not
    // count.
    EXPECT_NEAR(go->transform()->position().x, 2 * kStep, 1e-4f);
}

TEST_F(BodyTest, MovingTheTransformTeleportsTheBody) {
    auto* go = Circle("b", {0, 0}, 0.25f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Steps(1);
    // The next step takes the new pose over into the body.
    go->transform()->SetPosition({3, 4, 1});
    go->transform()->SetEulerAngles({0, 0, 30});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(rb->rotationDegrees(), 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(go->transform()->position().z, 1.0f);
    // The other way round: the body's setter moves the transform at once. The ray from x = -3 then
    // meets the circle's left edge at -1.25, 1.75 away, with no step or sync before it.
    rb->SetPosition({-1, 0, 1});
    EXPECT_NEAR(go->transform()->position().x, -1.0f, 1e-6f);
    EXPECT_NEAR(Physics::Raycast({-3, 0, 0}, {1, 0, 0}, 10, Physics::kAllLayers)->distance, 1.75f, 1e-4f);
}

TEST_F(BodyTest, ImpulseModesChangeVelocityAtOnce) {
    auto* go = Circle("b", {0, 0}, 0.25f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(2);
    // An impulse is divided by the mass: 4 / 2 = 2. VelocityChange below ignores the mass.
    rb->AddForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
    rb->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().y, 3.0f, 1e-5f);
    // A zero force must leave the velocity alone, so x ends at 2 + 1 = 3.
    rb->AddForce({0, 0, 0});
    rb->AddForce({50, 0, 0}, ForceMode::Acceleration);  // 1 unit/s over one step, whatever the mass
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4f);
    // Turning works the same way, with the inertia in place of the mass.
    rb->AddTorque(2, ForceMode::Impulse);
    EXPECT_NEAR(rb->angularVelocityRadians(), 2.0f / rb->inertia(), 1e-3f);

    LogCapture cap;
    // The NaN force is dropped with a warning; once added, it would spread to the velocity and
    // from there to the position.
    rb->AddForce({NAN, 0, 0});
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Rigidbody:force is not finite"));
    Steps(1);
    EXPECT_TRUE(std::isfinite(go->transform()->position().x));
}

// Shapes with no area could end in a division by zero, so the positions are checked to be still
// finite after falling.
TEST_F(BodyTest, DegenerateSizesStayUsable) {
    auto* go = Circle("dot", {0, 1}, 0.0f);
    go->transform()->SetLocalScale({0, 0, 0});
    auto* box = Box("flat", {0, 0}, {0, 0});
    box->AddComponent<Rigidbody>();
    go->AddComponent<Rigidbody>();
    Steps(20);
    EXPECT_TRUE(std::isfinite(go->transform()->position().y));
    EXPECT_TRUE(std::isfinite(box->transform()->position().y));
}
