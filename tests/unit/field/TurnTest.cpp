/*
 * Checks what OnNewTurn does to the balls on a map: splitting balls fill a free neighbouring slot,
 * changing balls draw another colour, and both spawn an effect. The last two tests cover recording
 * a map in a snapshot and restoring it. Slots have ids of three numbers, such as 1_3_0, which
 * GetBall takes as one string and CreateANewBall as separate values. Balls are placed by hand,
 * because the fixed order in which neighbours are tried decides where a new ball appears.
 */
#include "FieldFixture.h"
#include "engine/core/Log.h"
#include "game/field/FrameAnim.h"

using namespace game;
using engine::Vec3;
using fieldtest::FieldTest;

TEST_F(FieldTest, SplittingBallGrowsIntoItsFirstFreeNeighbour) {
    GameMap* map = MakeMap();
    // Two colours make the random draw predictable: a ball born from a red parent can only be
    // blue.
    map->mRandColorList = {EColorType::Red, EColorType::Blue};
    Ball* s = map->CreateANewBall(EBallType::Spliting, EColorType::Red, 1, 2, 2);
    map->CreateANewBall(EBallType::Color, EColorType::Red, 1, 2, 1);  // first neighbour taken
    map->OnNewTurn();
    // Next in neighbour order: 1_3_0.
    Ball* born = map->GetBall("1_3_0");
    ASSERT_NE(born, nullptr);
    EXPECT_EQ(born->mBallType, EBallType::Color);
    EXPECT_EQ(born->mColorType, EColorType::Blue);  // differs whenever the list allows
    EXPECT_EQ(map->GetBallCount(), 3);
    EXPECT_EQ(s->mBallType, EBallType::Spliting);

    // The new ball is present at once but starts invisible and grows back after 0.15 s.
    EXPECT_EQ(born->transform()->localScale(), Vec3(0, 0, 0));
    // Five frames at 60 per second are about 0.08 s, still inside the 0.15 s wait. The 25 after
    // them bring the total to 0.5 s, enough for the growth to finish.
    Frames(5);
    EXPECT_EQ(born->transform()->localScale(), Vec3(0, 0, 0));
    Frames(25);
    EXPECT_NEAR(born->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(FieldTest, SplittingOnLayerZeroNeverEntersTheCentreAndAFullRingStops) {
    GameMap* map = MakeMap();
    // A splitting layer-0 corner whose four outer/side slots are all taken but one.
    map->CreateANewBall(EBallType::Spliting, EColorType::Red, 0, 0, 0);
    // These four stones leave 1_0_0 as the only free slot. One splitting ball and four stones make
    // five, and the first turn adds a sixth. On the second turn the splitting ball finds no slot,
    // and the count stays at six.
    for (auto id : {"0_5_1", "0_0_1", "1_5_2", "1_0_1"}) {
        int32_t l, p, i;
        // Turns the id into the three numbers that CreateANewBall takes; they hold no value before
        // this call.
        GameMap::ParseBallID(id, l, p, i);
        map->CreateANewBall(EBallType::Stone, EColorType::Red, l, p, i);
    }
    map->OnNewTurn();
    EXPECT_NE(map->GetBall("1_0_0"), nullptr);
    EXPECT_EQ(map->GetBallCount(), 6);
    map->OnNewTurn();  // every neighbour is taken now
    EXPECT_EQ(map->GetBallCount(), 6);
}

TEST_F(FieldTest, OnlyBallsPresentAtTheStartOfATurnAct) {
    GameMap* map = MakeMap();
    // Two splitting balls sharing their first free slot, 1_0_1 (second of 1_0_0's, first free of 1_0_2's).
    map->CreateANewBall(EBallType::Spliting, EColorType::Red, 1, 0, 0);
    map->CreateANewBall(EBallType::Spliting, EColorType::Blue, 1, 0, 2);
    for (auto id : {"1_5_2", "0_0_0", "2_5_3", "2_0_1", "2_0_0", "0_0_1"}) {
        int32_t l, p, i;
        GameMap::ParseBallID(id, l, p, i);
        map->CreateANewBall(EBallType::Stone, EColorType::Red, l, p, i);
    }
    // 1_0_0's neighbours: 1_5_2, 1_0_1, 2_5_3, 2_0_1, 2_0_0, 0_0_0 → first free is 1_0_1.
    // 1_0_2's neighbours: 1_0_1, 1_1_0, 2_0_2, 2_0_3, 0_0_1, 0_1_0 → 1_0_1 is taken by then: 1_1_0.
    map->OnNewTurn();
    ASSERT_NE(map->GetBall("1_0_1"), nullptr);
    ASSERT_NE(map->GetBall("1_1_0"), nullptr);
    EXPECT_NE(map->GetBall("1_0_1")->mColorType, EColorType::Red);  // drawn away from its parent's colour
    EXPECT_NE(map->GetBall("1_1_0")->mColorType, EColorType::Blue);
    EXPECT_EQ(map->GetBallCount(), 10);
}

TEST_F(FieldTest, ChangingBallTakesAnotherColourEachTurn) {
    GameMap* map = MakeMap();
    Ball* c = map->CreateANewBall(EBallType::Changing, EColorType::Red, 0, 0, 0);
    // The colour is drawn at random, so a single turn could differ from the old colour by luck;
    // twenty in a row make that unlikely.
    for (int turn = 0; turn < 20; ++turn) {
        EColorType before = c->mColorType;
        map->OnNewTurn();
        EXPECT_NE(c->mColorType, before);
        EXPECT_EQ(c->mBallType, EBallType::Changing);
        // The mask animation has to hold the same eleven frames after every change, so frames must
        // not pile up from turn to turn.
        EXPECT_EQ(c->m_MaskLayerFramAnim->mFrames.size(), 11u);
    }
    // When ball and list share a single colour, no draw can differ. The turn must still end, so
    // redrawing needs a limit.
    map->mRandColorList = {EColorType::Pink};
    c->SetBallType(EBallType::Changing, EColorType::Pink);
    map->OnNewTurn();  // eleven draws of the only colour: it stays
    EXPECT_EQ(c->mColorType, EColorType::Pink);
}

TEST_F(FieldTest, TurnEffectsAndSoundOnce) {
    GameMap* map = MakeMap();
    std::vector<std::string> made;
    auto* lib = engine::GameObject::Create("Effects")->AddComponent<EffectCreator>();
    for (const char* name : {"ChangeColor", "SplitBall"})
        lib->m_PrefabConfig.push_back({name, [&made, name] {
                                           made.push_back(name);
                                           return engine::GameObject::Create(std::string("fx_") + name);
                                       }});
    Frames(1);
    Ball* ch = map->CreateANewBall(EBallType::Changing, EColorType::Red, 0, 0, 0);
    map->CreateANewBall(EBallType::Spliting, EColorType::Red, 0, 2, 0);
    map->CreateANewBall(EBallType::Spliting, EColorType::Red, 0, 4, 0);
    map->OnNewTurn();
    EXPECT_EQ(made, (std::vector<std::string>{"ChangeColor", "SplitBall", "SplitBall"}));
    engine::GameObject* fx = engine::GameObject::Find("fx_ChangeColor");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform()->parent(), ch->transform());
    EXPECT_NEAR(fx->transform()->position().z, ch->transform()->position().z - 0.05f, 1e-6f);
    Frames(40);  // 0.67 s: the colour effect is gone, the split effects too
    EXPECT_EQ(engine::GameObject::Find("fx_ChangeColor"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("fx_SplitBall"), nullptr);
}

TEST_F(FieldTest, SnapshotRestoresDeletedBallsAndChangedKinds) {
    GameMap* map = MakeMap({0.25f, 0.5f, 0});
    for (int i = 0; i < 6; ++i) map->CreateANewBall(EBallType::Color, EColorType::Red, 1, i, 0);
    // One ball gets a special kind and another is selected before the snapshot, to show which of
    // the two properties a restore brings back.
    map->GetBall("1_2_0")->SetBallType(EBallType::IcyBomb, EColorType::Purple);
    map->GetBall("1_4_0")->mSelected = true;
    MapSnapshot snap = map->CreateSnapshot();
    EXPECT_EQ(snap.mBalls.size(), 6u);
    EXPECT_EQ(snap.mBallCenterPos, Vec3(0.25f, 0.5f, 0));
    EXPECT_EQ(snap.mBalls.keys().front(), "1_0_0");

    // Changes the map in each way that the restore has to undo: three balls deleted, one altered,
    // one added and the centre moved. That leaves 6 - 3 + 1 = 4 balls before the restore.
    Ball* kept = map->GetBall("1_1_0");
    map->DeleteBall("1_2_0");
    map->DeleteBall("1_3_0");
    map->DeleteBall("1_4_0");
    kept->SetBallType(EBallType::Bomb, EColorType::White);
    kept->mSelected = true;
    map->CreateANewBall(EBallType::Stone, EColorType::Red, 3, 3, 3);
    map->GetCenter()->transform()->SetPosition({2, 2, 0});
    Frames(1);

    map->RestoreFromSnapshot(snap);
    EXPECT_EQ(map->GetBallCount(), 6);
    EXPECT_EQ(map->GetBall("3_3_3"), nullptr);
    EXPECT_EQ(map->GetBall("1_1_0"), kept);  // changed in place
    EXPECT_EQ(kept->mBallType, EBallType::Color);
    EXPECT_EQ(kept->mColorType, EColorType::Red);
    // This ball was selected after the snapshot and stays selected, while 1_4_0 was selected
    // before it and comes back unselected.
    EXPECT_TRUE(kept->mSelected);  // selection is not part of a snapshot
    EXPECT_EQ(map->GetBall("1_2_0")->mBallType, EBallType::IcyBomb);
    EXPECT_EQ(map->GetBall("1_2_0")->mColorType, EColorType::Purple);
    EXPECT_FALSE(map->GetBall("1_4_0")->mSelected);  // recreated
    EXPECT_EQ(map->GetCenter()->transform()->position(), Vec3(0.25f, 0.5f, 0));
}

TEST_F(FieldTest, SnapshotRefusesASecondRecordForOneSlot) {
    GameMap* map = MakeMap();
    Ball* b = map->CreateANewBall(EBallType::Color, EColorType::Red, 0, 0, 0);
    MapSnapshot snap;
    EXPECT_TRUE(snap.AddBall(*b));
    engine::LogCapture cap;
    // The refused call returns false, logs the id and leaves the first record in place, so the
    // size stays at 1.
    EXPECT_FALSE(snap.AddBall(*b));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Ball ID already exists:0_0_0"));
    EXPECT_EQ(snap.mBalls.size(), 1u);
    // The record outlives the ball.
    map->DeleteBall(b);
    Frames(1);
    EXPECT_EQ(snap.mBalls.find("0_0_0")->mColorType, EColorType::Red);
}
