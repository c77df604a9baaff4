/*
 * Checks how positions, rotations and scales combine through a parent chain, and that changing a
 * parent or moving an ancestor gives the right world values. Objects are built with
 * GameObject::Create, changed through their Transform and compared with poses worked out by hand.
 * Since rotations bring rounding errors, results are compared within a tolerance.
 */
#include <cmath>
#include <functional>

#include "CoreFixture.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {
// The tolerance is absolute and applies to each axis by itself, which suits the small coordinates
// used here.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

using TransformTest = CoreTest;

TEST_F(TransformTest, WorldPoseFollowsParent) {
    GameObject* parent = GameObject::Create("p");
    parent->transform()->SetPosition({1, 2, 0});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    parent->transform()->SetLocalScale({2, 2, 1});
    GameObject* child = GameObject::Create("c", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then position: (1,0,0) doubles to (2,0,0), turns by 90 degrees to
    // (0,2,0) and moves by (1,2,0) to (1,4,0).
    ExpectNear(child->transform()->position(), {1, 4, 0});
    ExpectNear(child->transform()->lossyScale(), {2, 2, 1});
    EXPECT_NEAR(child->transform()->eulerAngles().z, 90, 1e-3);
    child->transform()->SetPosition({0, 0, 0});
    // The same steps undone in reverse: (0,0,0) less (1,2,0) is (-1,-2,0), turned back by 90
    // degrees (-2,1,0), halved (-1,0.5,0).
    ExpectNear(child->transform()->localPosition(), {-1, 0.5f, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocal) {
    GameObject* parent = GameObject::Create("p");
    parent->transform()->SetPosition({5, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 0, 30});
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({1, 1, 0});
    a->transform()->SetParent(parent->transform());
    ExpectNear(a->transform()->position(), {1, 1, 0});
    EXPECT_NEAR(a->transform()->eulerAngles().z, 0, 1e-3);
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({1, 0, 0});
    // With false the local numbers are kept, so the object jumps in the world; the default above
    // adjusts them to keep the world pose.
    b->transform()->SetParent(parent->transform(), false);
    ExpectNear(b->transform()->localPosition(), {1, 0, 0});
    a->transform()->SetParent(nullptr);
    ExpectNear(a->transform()->position(), {1, 1, 0});
    EXPECT_EQ(parent->transform()->childCount(), 1);
}

TEST_F(TransformTest, ParentLoopIsRefused) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->transform());
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST_F(TransformTest, EulerRoundTrip) {
    for (Vec3 e : {Vec3{0, 0, 45}, Vec3{10, 20, 30}, Vec3{0, 180, 0}, Vec3{0, 0, 270}}) {
        Quat q = Quat::Euler(e);
        Quat back = Quat::Euler(q.ToEuler());
        Vec3 v{0.3f, -0.7f, 0.2f};
        // Different angles can describe one rotation, as (0,180,0) and (180,0,180) do, so the
        // effect on a vector is compared, not the angles. No component of v is zero, so a turn
        // about any main axis shows.
        ExpectNear(q * v, back * v);
    }
}

TEST_F(TransformTest, RotateAroundTurnsPositionAndRotation) {
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({2, 0, 0});
    a->transform()->RotateAround({1, 0, 0}, 90);
    // The offset from the pivot, (1,0,0), turns to (0,1,0), which puts the object at (1,1,0).
    ExpectNear(a->transform()->position(), {1, 1, 0});
    EXPECT_NEAR(a->transform()->eulerAngles().z, 90, 1e-3);
}

// World values are kept once read; every change above a transform must reach it, however far up.
TEST_F(TransformTest, KeptWorldPoseFollowsEveryChangeAbove) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    GameObject* other = GameObject::Create("other");
    other->transform()->SetPosition({0, 10, 0});
    leaf->transform()->SetLocalPosition({1, 0, 0});
    Transform* t = leaf->transform();
    struct Step {
        const char* what;
        std::function<void()> change;
        Vec3 position;
        float turn;
    } steps[] = {
        {"root moved", [&] { root->transform()->SetLocalPosition({5, 0, 0}); }, {6, 0, 0}, 0},
        {"root turned", [&] { root->transform()->SetLocalEulerAngles({0, 0, 90}); }, {5, 1, 0}, 90},
        {"mid scaled", [&] { mid->transform()->SetLocalScale({3, 3, 1}); }, {5, 3, 0}, 90},
        {"mid turned back", [&] { mid->transform()->Rotate({0, 0, -90}); }, {8, 0, 0}, 0},
        {"mid moved to another parent, staying put", [&] { mid->transform()->SetParent(other->transform()); }, {8, 0, 0}, 0},
        {"the new parent moved", [&] { other->transform()->Translate({0, -10, 0}); }, {8, -10, 0}, 0},
        {"mid moved in world space", [&] { mid->transform()->SetPosition({0, 0, 0}); }, {3, 0, 0}, 0},
        {"the new parent turned about a point", [&] { other->transform()->RotateAround({0, 0, 0}, 180); }, {-3, 0, 0}, 180},
    };
    // This first read fills the kept values, so a step that fails to refresh them would show a
    // stale pose. The steps build on each other and cannot be reordered: scaling mid by 3 gives
    // (5,3,0) only because root already sits at x 5 and is turned by 90 degrees.
    ExpectNear(t->position(), {1, 0, 0});
    for (const Step& s : steps) {
        s.change();
        SCOPED_TRACE(s.what);
        ExpectNear(t->position(), s.position);
        float turn = std::fmod(t->eulerAngles().z + 360.0f, 360.0f);
        EXPECT_NEAR(turn, std::fmod(s.turn + 360.0f, 360.0f), 1e-2f);
    }
    // Leaving a parent is a change too, for the children below.
    GameObject* loose = GameObject::Create("loose", mid->transform());
    loose->transform()->SetLocalPosition({0, 1, 0});
    (void)loose->transform()->position();
    mid->transform()->SetParent(nullptr);
    // The expected point is mid's own mapping of the local position, so it holds wherever mid ends
    // up after leaving its parent.
    ExpectNear(loose->transform()->position(), mid->transform()->TransformPoint({0, 1, 0}));
}
