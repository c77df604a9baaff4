/*
 * Places static shapes at known coordinates and checks ray, sweep, overlap and bounds results
 * against distances worked out by hand. No test here steps the simulation: queries must see
 * colliders as soon as they are added and follow later changes at once. Several tests share the
 * line of objects from Row, while sweeps against a single target are driven by a table of
 * SweepCase. Hit lists are compared through Names, so one check covers both the hits and their
 * order.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    // A hit whose object is gone shows as "?", so the comparison fails instead of a null being
    // read.
    for (auto& h : hits) out.push_back(h.gameObject ? h.gameObject->name() : "?");
    return out;
}

}  // namespace

class QueryTest : public PhysicsTest {
protected:
    // Along +x: a ball at 2 and one at 4 on "Ball", a box at 3 on "Wall".
    void Row() {
        ball = Layer("Ball");
        wall = Layer("Wall");
        Circle("near", {2, 0}, 0.25f, ball);
        Box("box", {3, 0}, {0.5f, 2}, wall);
        Circle("far", {4, 0}, 0.25f, ball);
    }
    int ball = 0, wall = 0;
};

TEST_F(QueryTest, RaycastAllOrdersByDistanceAndFiltersByMask) {
    Row();
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, Mask({"Ball"}))),
              (std::vector<std::string>{"near", "far"}));
    auto all = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, Mask({"Ball", "Wall"}));
    ASSERT_EQ(Names(all), (std::vector<std::string>{"near", "box", "far"}));
    // Distances run to the surface: 2 - 0.25 = 1.75 for the ball and 3 - 0.25 = 2.75 for the box,
    // whose width is 0.5.
    EXPECT_NEAR(all[0].distance, 1.75f, 1e-4f);
    EXPECT_NEAR(all[1].distance, 2.75f, 1e-4f);
    EXPECT_NEAR(all[1].point.x, 2.75f, 1e-4f);
    EXPECT_NEAR(all[1].normal.x, -1.0f, 1e-4f);
    // A short ray stops before the box.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 2.5f, Mask({"Ball", "Wall"}))),
              (std::vector<std::string>{"near"}));
}

TEST_F(QueryTest, RaycastGivesNearestHitInTheMaskAndKeepsTheOriginDepth) {
    Row();
    // The direction has length 2 and the origin lies at z = -3: the hit point must still be on the
    // box's face in x, with the ray's z carried over.
    auto hit = Physics::Raycast({0, 0, -3}, {2, 0, 0}, 100, Mask({"Wall"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "box");
    EXPECT_NEAR(hit->point.x, 2.75f, 1e-4f);
    EXPECT_FLOAT_EQ(hit->point.z, -3.0f);
    EXPECT_EQ(hit->transform(), hit->gameObject->transform());
    EXPECT_FALSE(hit->rigidbody);  // static
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, 100, Mask({"Ball", "Wall"})));
}

TEST_F(QueryTest, RayStartingInsideAColliderSkipsIt) {
    Row();
    auto hits = Physics::RaycastAll({2, 0, 0}, {1, 0, 0}, 100, Mask({"Ball", "Wall"}));
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"box", "far"}));
    EXPECT_EQ(Names(Physics::RaycastAll({3, 0, 0}, {1, 0, 0}, 100, Mask({"Ball", "Wall"}))),
              (std::vector<std::string>{"far"}));
}

TEST_F(QueryTest, DegenerateQueriesFindNothing) {
    Row();
    const float nan = std::nanf("");
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}, 100, Physics::kAllLayers).empty());
    // A direction along z has no length in the x-y plane, so it finds nothing, just like the zero
    // direction.
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers).empty());
    EXPECT_TRUE(Physics::RaycastAll({nan, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers).empty());
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, nan, Physics::kAllLayers).empty());
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, -1, Physics::kAllLayers).empty());
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, nan, {1, 0, 0}, 100, Physics::kAllLayers).empty());
    // An endless ray is capped, not broken.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, INFINITY, Physics::kAllLayers).size(), 3u);
}

// One target in front of a circle of radius 0.25 swept from the origin along +x.
struct SweepCase {
    const char* name;
    bool box;
    Vec2 targetPos;
    Vec2 origin;
    float distance;  // < 0: no hit
    Vec2 point;
    Vec2 normal;
    // GoogleTest finds this by argument-dependent lookup and prints the case name on failure
    // instead of the raw bytes.
    friend void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }
};

class SweepTest : public PhysicsTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepTest, FirstTouchIsExact) {
    const SweepCase& c = GetParam();
    if (c.box)
        Box("target", c.targetPos, {1, 1});
    else
        Circle("target", c.targetPos, 0.5f);
    auto hits = Physics::SphereCastAll({c.origin.x, c.origin.y, 0}, 0.25f, {1, 0, 0}, 10, Physics::kAllLayers);
    // A miss ends the test here, since its point and normal are empty and there is no hits[0] to
    // read.
    if (c.distance < 0) {
        EXPECT_TRUE(hits.empty());
        return;
    }
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, c.distance, 1e-4f);
    EXPECT_NEAR(hits[0].point.x, c.point.x, 1e-4f);
    EXPECT_NEAR(hits[0].point.y, c.point.y, 1e-4f);
    EXPECT_NEAR(hits[0].normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hits[0].normal.y, c.normal.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SweepTest,
    ::testing::Values(
        SweepCase{"CircleHeadOn", false, {3, 0}, {0, 0}, 2.25f, {2.5f, 0}, {-1, 0}},
        // Off-centre: the centres meet at 0.75 apart with 0.45 across, so 0.6 along.
        SweepCase{"CircleOffCentre", false, {3, 0.45f}, {0, 0}, 2.4f, {3 - 0.4f, 0.45f - 0.3f}, {-0.8f, -0.6f}},
        SweepCase{"CircleMissed", false, {3, 0.8f}, {0, 0}, -1, {}, {}},
        SweepCase{"CircleBehind", false, {-3, 0}, {0, 0}, -1, {}, {}},
        SweepCase{"BoxFace", true, {3, 0}, {0, 0}, 2.25f, {2.5f, 0}, {-1, 0}},
        // Passing just above the top edge: the circle catches the corner (2.5, 0.5) 0.15 below it.
        SweepCase{"BoxCorner", true, {3, 0}, {0, 0.65f}, 2.3f, {2.5f, 0.5f}, {-0.8f, 0.6f}},
        SweepCase{"BoxMissed", true, {3, 0}, {0, 0.76f}, -1, {}, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(QueryTest, SphereCastAllIncludesOverlapsAtTheOriginFirst) {
    Row();
    // Starts touching "near" (centres 0.4 apart, radii 0.25 + 0.25).
    auto hits = Physics::SphereCastAll({1.6f, 0, 0}, 0.25f, {1, 0, 0}, 10, Mask({"Ball", "Wall"}));
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"near", "box", "far"}));
    // An overlap at the start has distance 0, which puts it first, and its normal points from the
    // collider back to the sweep's centre.
    EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
    EXPECT_FLOAT_EQ(hits[0].normal.x, -1.0f);
    EXPECT_NEAR(hits[0].point.x, 1.75f, 1e-4f);  // nearest point of "near"
    EXPECT_NEAR(hits[1].distance, 2.75f - 0.25f - 1.6f, 1e-4f);
    // The single sweep leaves the overlap out.
    auto first = Physics::SphereCast({1.6f, 0, 0}, 0.25f, {1, 0, 0}, 10, Mask({"Ball", "Wall"}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject->name(), "box");
    // Mask filtering also applies to overlaps.
    EXPECT_EQ(Names(Physics::SphereCastAll({1.6f, 0, 0}, 0.25f, {1, 0, 0}, 10, Mask({"Wall"}))),
              (std::vector<std::string>{"box"}));
}

TEST_F(QueryTest, SweepAgainstATurnedBox) {
    auto* box = Box("diamond", {3, 0}, {1, 1});
    box->transform()->SetEulerAngles({0, 0, 45});
    auto hit = Physics::SphereCast({0, 0, 0}, 0.25f, {1, 0, 0}, 10, Physics::kAllLayers);
    ASSERT_TRUE(hit);
    // The corner points at the sweep: it is met at 3 - sqrt(0.5) - 0.25.
    EXPECT_NEAR(hit->distance, 3.0f - std::sqrt(0.5f) - 0.25f, 1e-4f);
    EXPECT_NEAR(hit->point.x, 3.0f - std::sqrt(0.5f), 1e-4f);
}

TEST_F(QueryTest, QueriesFollowTransformsLayersActivationAndScaleWithoutAStep) {
    int ball = Layer("Ball");
    auto* go = Circle("mover", {2, 0}, 0.5f, ball);
    uint32_t mask = Mask({"Ball"});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, mask));

    go->transform()->SetPosition({5, 0, 0});
    auto hit = Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, mask);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);

    go->transform()->SetLocalScale({2, 2, 1});  // radius 1
    // The scale doubles the radius, so the near side is at 5 - 1 = 4.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, mask)->distance, 4.0f, 1e-4f);

    go->SetLayer(Layer("FlyBall"));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, mask));
    // The layer goes back first so that the next miss can come only from the object being
    // inactive.
    go->SetLayer(ball);

    go->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, mask));
    go->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, mask));

    go->GetComponent<CircleCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, mask));
}

TEST_F(QueryTest, DefaultMaskSkipsIgnoreRaycastAndTriggersCanBeLeftOut) {
    auto* hidden = Circle("hidden", {2, 0}, 0.25f, Layers::NameToLayer("Ignore Raycast"));
    auto* trigger = Circle("trigger", {4, 0}, 0.25f);
    trigger->GetComponent<CircleCollider>()->SetIsTrigger(true);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0})), (std::vector<std::string>{"trigger"}));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}).empty());
    EXPECT_TRUE(Physics::OverlapCircleAll({4, 0}, 1).empty());
    // The first circle was skipped only because of the default mask: with every layer allowed it
    // is found, and as it is not a trigger, the setting above does not hide it.
    EXPECT_EQ(Physics::OverlapPoint({2, 0}, Physics::kAllLayers), hidden->GetComponent<Collider>());
}

TEST_F(QueryTest, OverlapsListNearestFirst) {
    Row();
    auto found = Physics::OverlapCircleAll({3.6f, 0}, 0.5f, Mask({"Ball", "Wall"}));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject()->name(), "far");  // 0.15 away; the box is 0.35 away
    EXPECT_EQ(found[1]->gameObject()->name(), "box");
    EXPECT_EQ(Physics::OverlapCircle({3.6f, 0}, 0.5f, Mask({"Wall"}))->gameObject()->name(), "box");
    // The box is 2 high around y = 0, so its top is at 1: 0.9 is inside and 1.1 is outside.
    EXPECT_EQ(Physics::OverlapPoint({3.1f, 0.9f}, Mask({"Wall"}))->gameObject()->name(), "box");
    EXPECT_EQ(Physics::OverlapPoint({3.1f, 1.1f}, Mask({"Wall"})), nullptr);
}

TEST_F(QueryTest, BoundsFollowTheTransform) {
    auto* box = Box("b", {1, 2}, {2, 1});
    box->transform()->SetLocalScale({2, 2, 1});
    // The size (2, 1) doubles to (4, 2) around the centre (1, 2), so the rect's x and y, its
    // lowest corner, are 1 - 2 = -1 and 2 - 1 = 1.
    Rect r = box->GetComponent<Collider>()->bounds();
    EXPECT_FLOAT_EQ(r.x, -1.0f);
    EXPECT_FLOAT_EQ(r.y, 1.0f);
    EXPECT_FLOAT_EQ(r.w, 4.0f);
    EXPECT_FLOAT_EQ(r.h, 2.0f);
}
