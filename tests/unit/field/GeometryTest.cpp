/*
 * Checks how a GameMap turns a slot's layer, phase and index into an ID, a position and a list of
 * neighbours, and how it gets from a world point back to a slot. The tests build on each other:
 * positions are first shown to lie on a lattice with spacing D, then neighbour lists are measured
 * against those positions, and the lookup by point is fed with them. Layer L has phases 0 to 5 and
 * indices 0 to L + 1, so the same three nested loops return in several tests.
 */
#include <set>

#include "FieldFixture.h"
#include "engine/core/Log.h"

using namespace game;
using engine::Vec3;
using fieldtest::FieldTest;

namespace {

float Dist(Vec3 a, Vec3 b) { return engine::Vec2::Distance(a.xy(), b.xy()); }

}  // namespace

TEST(BallIdTest, FormatsAndParses) {
    EXPECT_EQ(GameMap::BallID(0, 0, 0), "0_0_0");
    EXPECT_EQ(GameMap::BallID(3, 5, 4), "3_5_4");
    EXPECT_EQ(GameMap::BallID(12, 0, 13), "12_0_13");
    int32_t l, p, i;
    ASSERT_TRUE(GameMap::ParseBallID("3_5_4", l, p, i));
    EXPECT_EQ(std::tie(l, p, i), std::make_tuple(3, 5, 4));
}

// A number too large for 32 bits is refused like any other bad text, as the last entry shows.
TEST(BallIdTest, RejectsTextsThatAreNotThreeNumbers) {
    for (const char* bad : {"", "1_2", "a_b_c", "1_2_3_4", "1__2", "1_2_3x", "_1_2", "1_2_", "99999999999_0_0"}) {
        engine::LogCapture cap;
        // Starting at 7 proves that a failed parse overwrites its outputs: all three must come
        // back as -1, even when the first numbers were readable, as in "1_2_3x".
        int32_t l = 7, p = 7, i = 7;
        EXPECT_FALSE(GameMap::ParseBallID(bad, l, p, i)) << bad;
        EXPECT_EQ(std::tie(l, p, i), std::make_tuple(-1, -1, -1)) << bad;
        EXPECT_EQ(cap.Count(engine::LogLevel::Error), 1) << bad;
    }
}

TEST_F(FieldTest, SlotPositionsFollowTheLattice) {
    GameMap* map = MakeMap();
    const float D = GameMap::BallDiameter();
    EXPECT_NEAR(D, 0.4f, 1e-3f);  // the 40 px ball texture at 100 px per unit

    Vec3 corner1 = map->GetBallLocalPosition(0, 1, 0);
    // Corner slots of layer L lie (L + 2) D from the centre, so those of layer 0 are 2D = 0.8
    // away. Corner 0 points straight up and corner 1 sits at 30 degrees, so phases run clockwise
    // in steps of 60 degrees.
    EXPECT_NEAR(corner1.Length(), 2 * D, 1e-5f);
    EXPECT_NEAR(std::atan2(corner1.y, corner1.x) * engine::kRad2Deg, 30.0f, 1e-3f);
    EXPECT_NEAR(map->GetBallLocalPosition(0, 0, 0).y, 2 * D, 1e-6f);
    EXPECT_NEAR(map->GetBallLocalPosition(0, 3, 0).y, -2 * D, 1e-5f);
    // Layer 0 has two slots per side, so index 1 is halfway between two corners: (0, 0.8) and
    // about (0.693, 0.4) give about (0.346, 0.6).
    Vec3 mid = (map->GetBallLocalPosition(0, 0, 0) + corner1) * 0.5f;
    Vec3 s001 = map->GetBallLocalPosition(0, 0, 1);
    EXPECT_NEAR(s001.x, mid.x, 1e-6f);
    EXPECT_NEAR(s001.y, mid.y, 1e-6f);
    EXPECT_EQ(s001.z, 0.0f);

    // Every slot of a layer is distinct, and each layer has 6 (L + 2) of them.
    for (int L = 0; L < 6; ++L) {
        std::set<std::pair<long, long>> seen;
        for (int P = 0; P < 6; ++P)
            for (int I = 0; I <= L + 1; ++I) {
                Vec3 v = map->GetBallLocalPosition(L, P, I);
                // Rounding to thousandths hides float noise but cannot merge two slots, since
                // neighbours are 0.4 apart, which is 400 steps here.
                seen.insert({std::lround(v.x * 1000), std::lround(v.y * 1000)});
            }
        EXPECT_EQ(seen.size(), size_t(6 * (L + 2))) << "layer " << L;
    }
}

TEST_F(FieldTest, NeighboursAreTheSixLatticeNeighbours) {
    GameMap* map = MakeMap();
    const float D = GameMap::BallDiameter();
    for (int L = 0; L < 6; ++L)
        for (int P = 0; P < 6; ++P)
            for (int I = 0; I <= L + 1; ++I) {
                auto ns = map->GetNeibourBalls(L, P, I, true);
                // Inside a side a slot has two neighbours on its own layer, two outside and two
                // inside; a corner has two, three and one. Layer 0 has nothing inside it, so a
                // corner keeps 5 and a side slot 4.
                size_t expected = L > 0 ? 6 : (I == 0 ? 5 : 4);
                ASSERT_EQ(ns.size(), expected) << GameMap::BallID(L, P, I);
                // A triangular lattice has just six points at distance D, so six different IDs
                // that all pass the distance check below are the complete set.
                std::set<std::string> unique(ns.begin(), ns.end());
                EXPECT_EQ(unique.size(), ns.size());
                Vec3 me = map->GetBallLocalPosition(L, P, I);
                for (const auto& id : ns) {
                    int32_t l, p, i;
                    ASSERT_TRUE(GameMap::ParseBallID(id, l, p, i));
                    EXPECT_TRUE(l >= 0 && p >= 0 && p < 6 && i >= 0 && i <= l + 1) << id;
                    EXPECT_NEAR(Dist(map->GetBallLocalPosition(l, p, i), me), D, 1e-4f)
                        << GameMap::BallID(L, P, I) << " -> " << id;
                }
            }
}

// The order is part of the contract, because the flood fill visits balls in it. Own layer comes
// first, then the outer layer, then the inner one. For 1_2_2 the second inner neighbour would be
// 0_2_2, which is past the end of that side, so it becomes the next corner, 0_3_0.
TEST_F(FieldTest, NeighbourOrder) {
    GameMap* map = MakeMap();
    using V = std::vector<std::string>;
    struct Case {
        int L, P, I;
        V expected;
    };
    const Case cases[] = {
        {1, 2, 2, {"1_2_1", "1_3_0", "2_2_2", "2_2_3", "0_2_1", "0_3_0"}},  // last step of a side
        {2, 1, 1, {"2_1_0", "2_1_2", "3_1_1", "3_1_2", "1_1_0", "1_1_1"}},  // inside a side
        {2, 0, 0, {"2_5_3", "2_0_1", "3_5_4", "3_0_1", "3_0_0", "1_0_0"}},  // corner
        {0, 0, 0, {"0_5_1", "0_0_1", "1_5_2", "1_0_1", "1_0_0"}},           // corner on layer 0
        {0, 2, 1, {"0_2_0", "0_3_0", "1_2_1", "1_2_2"}},                    // layer 0, no inner side
        {3, 5, 4, {"3_5_3", "3_0_0", "4_5_4", "4_5_5", "2_5_3", "2_0_0"}},  // phase 5 wraps to 0
    };
    for (const auto& c : cases) EXPECT_EQ(map->GetNeibourBalls(c.L, c.P, c.I, true), c.expected) << c.L << c.P << c.I;
    EXPECT_EQ(map->GetNeibourBalls("1_2_2", true), cases[0].expected);

    // Without findSlot only present balls are listed, in the same order.
    map->CreateANewBall(EBallType::Color, EColorType::Red, 0, 3, 0);
    // This ball is created second but listed first: the result follows the neighbour order, not
    // the order of creation.
    map->CreateANewBall(EBallType::Color, EColorType::Red, 1, 2, 1);
    EXPECT_EQ(map->GetNeibourBalls(1, 2, 2), (V{"1_2_1", "0_3_0"}));
    // Negative numbers give an empty list, even when empty slots are asked for.
    EXPECT_TRUE(map->GetNeibourBalls("-1_0_0").empty());
    EXPECT_TRUE(map->GetNeibourBalls("0_0_-1", true).empty());
    engine::LogCapture cap;
    EXPECT_TRUE(map->GetNeibourBalls("nonsense", true).empty());
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "nonsense"));
}

TEST_F(FieldTest, SlotUnderAPoint) {
    GameMap* map = MakeMap();
    const float D = GameMap::BallDiameter();
    const float r = D * 0.5f;
    // Every slot's own point finds it.
    for (int L = 0; L < GameMap::kSearchLayers; ++L)
        for (int P = 0; P < 6; ++P)
            for (int I = 0; I <= L + 1; ++I)
                ASSERT_EQ(map->GetBallIDByPosition(map->GetBallLocalPosition(L, P, I)), GameMap::BallID(L, P, I));

    const Vec3 top = map->GetBallLocalPosition(0, 0, 0);  // (0, 2D)
    // The square around a slot owns its right and bottom edges and leaves the left and top ones to
    // others, so a point on a shared edge has one answer. At y = 2.5D the top edge of 0_0_0 meets
    // the bottom edge of 1_0_0, which is centred at 3D, and 1_0_0 wins.
    EXPECT_EQ(map->GetBallIDByPosition({top.x + r, top.y, 0}), "0_0_0");   // right edge closed
    EXPECT_NE(map->GetBallIDByPosition({top.x - r, top.y, 0}), "0_0_0");   // left edge open
    EXPECT_EQ(map->GetBallIDByPosition({top.x, top.y - r, 0}), "0_0_0");   // bottom edge closed
    EXPECT_EQ(map->GetBallIDByPosition({top.x, top.y + r, 0}), "1_0_0");   // top edge open: the slot above
    EXPECT_EQ(map->GetBallIDByPosition({top.x, top.y, 5.0f}), "0_0_0");    // depth is ignored

    EXPECT_EQ(map->GetBallIDByPosition({0, 0, 0}), "");                 // the middle of the centre
    EXPECT_EQ(map->GetBallIDByPosition({0.2f * D, 0, 0}), "");
    EXPECT_EQ(map->GetBallIDByPosition({0, D * 30, 0}), "");            // beyond layer 19
    // The corner of layer 19 lies (19 + 2) D out, so this is the last corner upwards that the
    // lookup finds.
    EXPECT_EQ(map->GetBallIDByPosition({0, D * 21, 0}), "19_0_0");
}

// The lookup has to undo the centre's offset, scale and turn before it compares with slot
// positions. With a scale of 1.25, slot 12_1_0 is 14 * 0.4 * 1.25 = 7 units from the centre in the
// world.
TEST_F(FieldTest, SlotUnderAPointFollowsTheTurnedScaledCentre) {
    GameMap* map = MakeMap({0.5f, -0.25f, 0});
    engine::Transform* ct = map->GetCenter()->transform();
    ct->SetLocalScale({1.25f, 1.25f, 1.25f});
    ct->SetEulerAngles({0, 0, 37});
    for (auto [L, P, I] : {std::tuple{0, 0, 0}, {0, 4, 1}, {3, 2, 4}, {7, 5, 8}, {12, 1, 0}}) {
        Vec3 world = ct->TransformPoint(map->GetBallLocalPosition(L, P, I));
        EXPECT_EQ(map->GetBallIDByPosition(world), GameMap::BallID(L, P, I));
    }
    EXPECT_EQ(map->GetBallIDByPosition(ct->position()), "");
}
