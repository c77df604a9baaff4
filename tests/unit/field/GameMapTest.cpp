#include <algorithm>

#include "FieldFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace game;
using engine::Vec3;
using fieldtest::FieldTest;

namespace {

std::vector<std::string> Ids(const std::vector<Ball*>& balls) {
    std::vector<std::string> out;
    for (Ball* b : balls) out.push_back(GameMap::BallID(b->mLayer, b->mPhase, b->mIndex));
    return out;
}

// Counts the events of one name while it lives.
struct EventCounter {
    explicit EventCounter(std::string name) : mName(std::move(name)) {
        EventMgr::AddEventHandler(mName, EventHandler::Make(this, [this](const EventParam& p) {
            ++count;
            last = std::any_cast<Ball*>(p);
        }));
    }
    ~EventCounter() { EventMgr::RemoveEventHandler(mName, EventHandler::Make(this, nullptr)); }
    std::string mName;
    int count = 0;
    Ball* last = nullptr;
};

}  // namespace

TEST_F(FieldTest, CreatedBallsSitInTheirSlotsUnderTheCentre) {
    GameMap* map = MakeMap();
    Ball* b = map->CreateANewBall(EBallType::Ice, EColorType::Purple, 2, 4, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->gameObject()->name(), "Ball_2_4_1");
    EXPECT_EQ(b->transform()->parent(), map->GetCenter()->transform());
    EXPECT_EQ(b->transform()->localPosition(), map->GetBallLocalPosition(2, 4, 1));
    EXPECT_EQ(b->transform()->localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(std::tie(b->mLayer, b->mPhase, b->mIndex), std::make_tuple(2, 4, 1));
    EXPECT_EQ(b->mBallType, EBallType::Ice);
    EXPECT_EQ(b->mColorType, EColorType::Purple);
    EXPECT_FALSE(b->mIsFlyBall);
    EXPECT_EQ(map->GetBall("2_4_1"), b);
    EXPECT_EQ(map->GetBall(2, 4, 1), b);
    EXPECT_EQ(map->GetBallCount(), 1);

    engine::LogCapture cap;
    EXPECT_EQ(map->CreateANewBall(EBallType::Color, EColorType::Red, 2, 4, 1), nullptr);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "Ball already exists:2_4_1"));
    EXPECT_EQ(map->GetBall(2, 4, 1), b);
    EXPECT_EQ(map->GetBallCount(), 1);
}

TEST_F(FieldTest, RandColourIsDrawnInPlayAndKeptInTheEditor) {
    GameMap* map = MakeMap();
    map->mRandColorList = {EColorType::Orange, EColorType::Pink};
    for (int i = 0; i < 30; ++i) {
        Ball* b = map->CreateANewBall(EBallType::Color, EColorType::Rand, 3, i % 6, i / 6);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->mColorType == EColorType::Orange || b->mColorType == EColorType::Pink);
    }
    GameMap* editor = MakeMap({0, 0, 0}, true);
    Ball* e = editor->CreateANewBall(EBallType::Color, EColorType::Rand, 0, 0, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->mColorType, EColorType::Rand);
    EXPECT_EQ(e->SpriteRendererOf()->sprite(), Ball::GetBallSprite(EColorType::Rand));
}

TEST_F(FieldTest, CountsAndColourListInWalkOrder) {
    GameMap* map = MakeMap();
    map->CreateANewBall(EBallType::Stone, EColorType::Yellow, 0, 0, 0);
    map->CreateANewBall(EBallType::Color, EColorType::Blue, 0, 0, 1);
    map->CreateANewBall(EBallType::Bomb, EColorType::Pink, 0, 1, 0);
    map->CreateANewBall(EBallType::Ice, EColorType::Red, 0, 1, 1);
    map->CreateANewBall(EBallType::Color, EColorType::Blue, 0, 2, 0);
    map->CreateANewBall(EBallType::Changing, EColorType::Green, 0, 2, 1);
    EXPECT_EQ(map->GetBallCount(), 6);
    EXPECT_EQ(map->GetComboableBallCount(), 4);
    EXPECT_EQ(map->GetTypedBallCount(EBallType::Color, EColorType::Blue), 2);
    EXPECT_EQ(map->GetTypedBallCount(EBallType::Color, EColorType::Red), 0);
    EXPECT_EQ(map->GetTypedBallCount(EBallType::Ice, EColorType::Max), 1);  // colour only matters for Color
    // Stone's colour is ignored, a bomb's is not.
    EXPECT_EQ(map->GetBallsColorList(),
              (std::vector<EColorType>{EColorType::Blue, EColorType::Pink, EColorType::Red, EColorType::Green}));
    EXPECT_EQ(map->GetBallsColorCount(), 4);

    // A removed ball's place in the walk is taken by the next ball created.
    map->DeleteBall("0_0_1");
    map->CreateANewBall(EBallType::Color, EColorType::White, 1, 0, 0);
    EXPECT_EQ(map->GetBallsColorList(),
              (std::vector<EColorType>{EColorType::White, EColorType::Pink, EColorType::Red, EColorType::Blue,
                                       EColorType::Green}));
}

TEST_F(FieldTest, LinkedAndUnlinkedBalls) {
    GameMap* map = MakeMap();
    // A chain from layer 0 outwards, a lone ring-2 ball touching only an unlinked neighbour, and a
    // layer-0 ball on its own.
    for (auto [L, P, I] : {std::tuple{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 3, 0}})
        map->CreateANewBall(EBallType::Color, EColorType::Red, L, P, I);
    map->CreateANewBall(EBallType::Color, EColorType::Red, 3, 2, 2);
    map->CreateANewBall(EBallType::Color, EColorType::Blue, 3, 2, 1);  // touches 3_2_2 only
    EXPECT_EQ(Ids(map->GetLinkedBalls()), (std::vector<std::string>{"0_0_0", "1_0_0", "2_0_0", "0_3_0"}));
    EXPECT_EQ(Ids(map->GetUnlinkedBalls()), (std::vector<std::string>{"3_2_2", "3_2_1"}));

    // Cutting the chain drops everything behind the cut.
    map->DeleteBall(1, 0, 0);
    EXPECT_EQ(Ids(map->GetUnlinkedBalls()), (std::vector<std::string>{"2_0_0", "3_2_2", "3_2_1"}));
    map->DeleteBall("5_5_5");  // an empty slot changes nothing
    EXPECT_EQ(map->GetBallCount(), 5);
}

TEST_F(FieldTest, FloodFillIsDepthFirstInNeighbourOrder) {
    GameMap* map = MakeMap();
    for (auto [L, P, I] : {std::tuple{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {0, 5, 1}, {1, 5, 2}})
        map->CreateANewBall(EBallType::Color, EColorType::Red, L, P, I);
    // 0_0_0 → 0_5_1 (first neighbour) → its neighbours in order, before 0_0_1.
    std::vector<Ball*> result{map->GetBall("0_0_0")};
    map->FindLinkedNeibours(map->GetBall("0_0_0"), result);
    EXPECT_EQ(Ids(result), (std::vector<std::string>{"0_0_0", "0_5_1", "1_5_2", "1_0_0", "1_0_1", "0_0_1"}));
}

TEST_F(FieldTest, UnlinkedBallsOfALargeField) {
    GameMap* map = MakeMap();
    for (int L = 0; L < 10; ++L)
        for (int P = 0; P < 6; ++P)
            for (int I = 0; I <= L + 1; ++I)
                if (L != 4 || P != 0) map->CreateANewBall(EBallType::Color, EColorType::Red, L, P, I);
    EXPECT_TRUE(map->GetUnlinkedBalls().empty());
    // Remove all of layer 4: every ball outside it falls.
    for (int P = 1; P < 6; ++P)
        for (int I = 0; I <= 5; ++I) map->DeleteBall(4, P, I);
    size_t outer = 0;
    for (int L = 5; L < 10; ++L) outer += 6 * (L + 2);
    EXPECT_EQ(map->GetUnlinkedBalls().size(), outer);
}

TEST_F(FieldTest, CollisionAlertIsDecidedAtCreation) {
    GameMap* map = MakeMap();
    const float D = GameMap::BallDiameter();
    EXPECT_NEAR(map->mMinCenterWallDistance, 3.2f, 1e-4f);  // the side walls of the 6.4-unit-wide screen

    int effects = 0;
    auto* lib = engine::GameObject::Create("Effects")->AddComponent<EffectCreator>();
    lib->m_PrefabConfig.push_back({"BallCollisionAlert", [&] {
                                       ++effects;
                                       return engine::GameObject::Create("Alert");
                                   }});
    Frames(1);

    EventCounter willCollide("BallWillCollide");
    // Layer L's corner on the x axis side lies D (L + 2) from the centre; the alert needs d + D/2 ≥ 3.2.
    Ball* inner = map->CreateANewBall(EBallType::Color, EColorType::Red, 4, 0, 0);
    EXPECT_FALSE(inner->IsCollisionAlert());
    EXPECT_FALSE(map->HasCollisionAlert());
    EXPECT_EQ(willCollide.count, 0);

    // 1_1_0 .. pick a slot whose edge just reaches the distance: corner at radius (L+2)D, L = 6 → 3.2.
    Ball* outer = map->CreateANewBall(EBallType::Color, EColorType::Red, 6, 2, 0);
    ASSERT_GE((6 + 2) * D + 0.5f * D, map->mMinCenterWallDistance);
    EXPECT_TRUE(outer->IsCollisionAlert());
    EXPECT_TRUE(map->HasCollisionAlert());
    EXPECT_EQ(willCollide.count, 1);
    EXPECT_EQ(willCollide.last, outer);
    EXPECT_EQ(effects, 1);
    ASSERT_TRUE(outer->mCollisionAlert);
    EXPECT_EQ(outer->mCollisionAlert->transform()->parent(), outer->transform());
    EXPECT_EQ(outer->mCollisionAlert->transform()->localPosition(), Vec3(0, 0, -0.01f));

    // Not re-evaluated when the cluster turns.
    map->GetCenter()->transform()->SetEulerAngles({0, 0, 90});
    EXPECT_FALSE(inner->IsCollisionAlert());
    outer->ShowCollisionAlert(false);
    EXPECT_FALSE(map->HasCollisionAlert());
    outer->ShowCollisionAlert(true);
    EXPECT_EQ(effects, 1);  // the marker is made once
    EXPECT_TRUE(outer->IsCollisionAlert());
}

TEST_F(FieldTest, WallDistanceUsesTheTopWallAndNeverGrows) {
    auto* top = engine::GameObject::Find("WallTop");
    top->transform()->SetPosition({0, 1.5f, 0});
    GameMap* map = MakeMap();
    EXPECT_NEAR(map->mMinCenterWallDistance, 1.5f, 1e-5f);
    top->transform()->SetPosition({0, 4.8f, 0});
    map->InitEmptyMap("1", {0, 0, 0});
    EXPECT_NEAR(map->mMinCenterWallDistance, 1.5f, 1e-5f);
}

TEST_F(FieldTest, DeletingWithoutAnimationDestroysAtOnce) {
    GameMap* map = MakeMap();
    Ball* b = map->CreateANewBall(EBallType::Color, EColorType::Red, 0, 0, 0);
    engine::Ptr<Ball> handle(b);
    map->DeleteBall(b);
    EXPECT_EQ(map->GetBall("0_0_0"), nullptr);
    EXPECT_FALSE(b->gameObject()->activeSelf());  // out of sight and out of the physics world now
    Frames(1);
    EXPECT_FALSE(handle);
}

TEST_F(FieldTest, FallingBallLeavesTheFieldAndIsGoneWithinSevenTenths) {
    GameMap* map = MakeMap();
    for (int i = 0; i < 8; ++i) map->CreateANewBall(EBallType::Color, EColorType::Red, 2, i % 6, i / 6);
    std::vector<engine::Ptr<Ball>> handles;
    for (Ball* b : map->GetAllBalls()) handles.emplace_back(b);
    map->DeleteAllBalls(true);
    EXPECT_EQ(map->GetBallCount(), 0);
    for (auto& h : handles) {
        ASSERT_TRUE(h);
        EXPECT_TRUE(h->mIsFlyBall);
    }
    Frames(17);  // 0.28 s: none is gone yet
    for (auto& h : handles) EXPECT_TRUE(h);
    Frames(26);  // 0.72 s
    for (auto& h : handles) EXPECT_FALSE(h);
}

TEST_F(FieldTest, SpinLosingBallsAreTheFarOnesOutsideLayerZero) {
    GameMap* map = MakeMap();
    map->mMinCenterWallDistance = 1.0f;  // limit 0.7: layer 0 (0.8 away) would qualify but is never counted
    map->CreateANewBall(EBallType::Color, EColorType::Red, 0, 0, 0);
    map->CreateANewBall(EBallType::Color, EColorType::Red, 1, 3, 0);   // 1.2 from the centre
    map->CreateANewBall(EBallType::Color, EColorType::Red, 1, 0, 2);
    EXPECT_EQ(Ids(map->FindSpinLosingBalls()), (std::vector<std::string>{"1_0_2", "1_3_0"}));
}

TEST_F(FieldTest, NewRingRestsOnOldBalls) {
    GameMap* map = MakeMap({0, 0, 0}, true);
    map->CreateANewLayerBalls(EBallType::Color, EColorType::Red);
    EXPECT_EQ(map->GetBallCount(), 12);  // the whole of layer 0
    map->DeleteBall("0_2_1");
    map->CreateANewLayerBalls(EBallType::Color, EColorType::Blue);
    // Six corners of layer 1, the gap on layer 0 refilled, and the side slots of layer 1 resting on
    // two old balls: 1_P_1 needs 0_P_0 and 0_P_1, 1_P_2 needs 0_P_1 and the next corner.
    EXPECT_NE(map->GetBall("0_2_1"), nullptr);
    EXPECT_EQ(map->GetBall("1_2_1"), nullptr);  // rests on the refilled 0_2_1
    EXPECT_EQ(map->GetBall("1_2_2"), nullptr);
    EXPECT_NE(map->GetBall("1_1_2"), nullptr);
    EXPECT_EQ(map->GetBallCount(), 12 + 6 + 10);
}

TEST_F(FieldTest, DestroyMapRemovesCentreAndBalls) {
    GameMap* map = MakeMap();
    map->CreateANewBall(EBallType::Color, EColorType::Red, 0, 0, 0);
    engine::Ptr<BallCenter> center(map->GetCenter());
    map->DestroyMap();
    // The old cluster leaves the physics world at once, so that a map loaded in the same frame does
    // not overlap it for a step.
    EXPECT_FALSE(center->gameObject()->activeSelf());
    EXPECT_EQ(map->GetBallCount(), 0);
    EXPECT_EQ(map->GetCenter(), nullptr);
    Frames(1);
    EXPECT_FALSE(center);
    EXPECT_EQ(engine::GameObject::Find("Ball_0_0_0"), nullptr);
    // Without a centre nothing can be created, and nothing breaks.
    engine::LogCapture cap;
    EXPECT_EQ(map->CreateANewBall(EBallType::Color, EColorType::Red, 0, 0, 0), nullptr);
    EXPECT_EQ(map->GetBallIDByPosition({0, 1, 0}), "");
}

// Field balls are fixtures of the centre's pinned body; a static wall touching one is reported by that
// ball, while a falling ball has its own body and reports nothing.
TEST_F(FieldTest, WallContactThroughThePhysicsWorld) {
    GameMap* map = MakeMap();
    int hits = 0;
    Ball* reported = nullptr;
    EventMgr::AddEventHandler("BallHitWall", EventHandler::Make(this, [&](const EventParam& p) {
        ++hits;
        reported = std::any_cast<Ball*>(p);
    }));
    Ball* ball = map->CreateANewBall(EBallType::Color, EColorType::Red, 2, 1, 0);  // 1.6 out at 30°
    auto* rb = ball->GetComponent<engine::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    Frames(2);
    EXPECT_TRUE(rb->isMerged());
    EXPECT_EQ(hits, 0);

    auto* wall = engine::GameObject::Create("WallProbe");
    wall->SetLayer(engine::Layers::Define("Wall"));
    wall->transform()->SetPosition(ball->transform()->position() + Vec3{0.25f, 0, 0});
    wall->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 2.0f});
    Frames(3);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(reported, ball);
    EXPECT_NEAR(map->GetCenter()->transform()->position().x, 0.0f, 1e-4f);  // pinned

    // A falling ball breaks away under gravity and no longer reports walls.
    Ball* other = map->CreateANewBall(EBallType::Color, EColorType::Blue, 0, 4, 0);
    const float y0 = other->transform()->position().y;
    map->DeleteBall(other, true);
    Frames(12);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->GetComponent<engine::Rigidbody>()->isMerged());
    EXPECT_LT(other->transform()->position().y, y0 - 0.05f);
    engine::Object::Destroy(wall);
    Frames(1);
    EXPECT_EQ(hits, 1);
    EventMgr::RemoveEventHandler("BallHitWall", EventHandler::Make(this, nullptr));
}
