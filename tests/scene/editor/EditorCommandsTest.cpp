// The editor's commands played through its real scene: keys, prompt, clicks and painting.
#include "EditorFixture.h"

#include "engine/core/Log.h"
#include "game/data/StaticDataMgr.h"
#include "game/editor/EditorInput.h"
#include "game/field/Ball.h"
#include "game/field/BallSignificantData.h"

using namespace editortest;
using game::EBallType;
using game::EColorType;

namespace {

std::string MapOf(const std::vector<game::BallSignificantData>& balls) { return game::MapFile::Write({0, 0, 0}, balls); }

// Reads the flag on each ball itself, so a map must be open: mMap is dereferenced unchecked.
int SelectedCount() {
    int n = 0;
    for (game::Ball* b : game::MapEditor::mInstance->mMap->GetAllBalls()) n += b->mSelected ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(EditorTest, EachRingAddsTheNextLayerWhole) {
    CreateMap("12");
    ASSERT_TRUE(Editor().mMap);
    EXPECT_EQ(EditorRunner::Report().mapName, "12");
    // Layer 0 has 12 slots, layer 1 has 18, layer 2 has 24.
    for (int expected : {12, 30, 54}) {
        Play("key l\n");
        EXPECT_EQ(Map().GetBallCount(), expected);
    }
    // The count alone would not show a ball in the wrong place, so every slot of layer 2 is asked
    // for by its index.
    for (int P = 0; P < 6; ++P)
        for (int I = 0; I <= 3; ++I) EXPECT_NE(Map().GetBall(2, P, I), nullptr) << P << "_" << I;
    EXPECT_EQ(Map().GetBall(3, 0, 0), nullptr);
    EXPECT_TRUE(Editor().mDirty);
    // One snapshot for each key press, however many balls the ring holds.
    EXPECT_EQ(Editor().mSnapshotList.size(), 3u);
}

TEST_F(EditorTest, PenCommandsSetTheListsThroughThePrompt) {
    CreateMap("12");
    struct Case {
        const char* typed;
        EBallType kind;
        EColorType color;
        bool defined;
    };
    // Each case starts from pen "red".
    const Case cases[] = {
        {"icybomb", EBallType::IcyBomb, EColorType::Rand, true},
        {"icyb", EBallType::IcyBomb, EColorType::Rand, true},
        {"ice", EBallType::Ice, EColorType::Red, true},
        {"icx", EBallType::Ice, EColorType::Red, true},
        {"DB", EBallType::Color, EColorType::DeepBlue, true},
        {"Stone", EBallType::Stone, EColorType::Red, true},
        {"split", EBallType::Spliting, EColorType::Rand, true},
        {"d", EBallType::Color, EColorType::Red, false},
        {"", EBallType::Color, EColorType::Red, false},
    };
    // All cases share one map and one editor, so the pen and the error are reset before each. An
    // undefined command must leave the pen as it was, which shows as Color and Red. Ice and Stone
    // keep the red too, while IcyBomb and Spliting move the colour to Rand.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Editor().ApplyPenCommand("red");
        Editor().mLastError.clear();
        Play(std::string("key :\ntype ") + c.typed + "\nkey enter\n");
        EXPECT_FALSE(game::EditorInput::IsVisible());
        EXPECT_EQ(Editor().PenBallType(), c.kind);
        EXPECT_EQ(Editor().PenColorType(), c.color);
        EXPECT_EQ(Editor().mLastError, c.defined ? "" : "Undefined command");
    }
}

// Each placed ball is one edit, so 25 edits overflow the list of 20 and the five oldest snapshots
// are lost. Undoing everything left therefore stops at 25 - 20 = 5 balls.
TEST_F(EditorTest, OnlyTheLastTwentyEditsUndo) {
    CreateMap("12");
    // 25 balls placed one by one with the pen on layers 0 and 1.
    std::vector<std::string> slots;
    std::string script;
    // Every loop checks the size, since ending the inner one alone would let the next side add
    // more. Layer 0 gives 12 slots and layer 1 the other 13 of its 18.
    for (int L = 0; L <= 1 && slots.size() < 25; ++L)
        for (int P = 0; P < 6 && slots.size() < 25; ++P)
            for (int I = 0; I <= L + 1 && slots.size() < 25; ++I) {
                slots.push_back(game::GameMap::BallID(L, P, I));
                // The click's coordinates are worked out here, before anything is placed, so they
                // hold only while the map stays where it is.
                script += "key a\n" + ClickSlot(L, P, I);
            }
    Play(script);
    for (const std::string& id : slots) EXPECT_NE(Map().GetBall(id), nullptr) << id;
    ASSERT_EQ(Map().GetBallCount(), 25);
    EXPECT_EQ(Editor().mSnapshotList.size(), 20u);
    std::string undo;
    // Five presses more than there are snapshots: undo on an empty list must change nothing.
    for (int n = 0; n < 25; ++n) undo += "key ctrl+z\n";
    Play(undo);
    EXPECT_EQ(Map().GetBallCount(), 5);
    EXPECT_TRUE(Editor().mSnapshotList.empty());
    // The slots are listed in the order they were filled, and undo takes back the newest first, so
    // exactly the first five keep their balls.
    for (size_t n = 0; n < slots.size(); ++n) EXPECT_EQ(Map().GetBall(slots[n]) != nullptr, n < 5) << slots[n];
    EXPECT_TRUE(Editor().mDirty);  // undo leaves the dirty flag alone
}

TEST_F(EditorTest, PenDropsOnOccupiedSlotsAndOnTheRightButton) {
    CreateMap("12");
    // Saving clears the dirty flag, so that the check after the next click sees it set by that
    // click and not by the ring.
    Play("key l\nkey ctrl+s\n");
    ASSERT_FALSE(Editor().mDirty);
    // An occupied slot: nothing placed, the pen is gone and the map counts as changed.
    Play("key a\n" + ClickSlot(0, 0, 0));
    EXPECT_EQ(Map().GetBallCount(), 12);
    EXPECT_FALSE(Editor().mHoldingNewBall);
    EXPECT_TRUE(Editor().mDirty);
    // The right button puts the pen away without placing.
    Play("key a\nrclick 0 0\n" + ClickSlot(1, 0, 0));
    // Slot (1, 0, 0) is free, so a pen still in hand would have made this 13.
    EXPECT_EQ(Map().GetBallCount(), 12);
    EXPECT_FALSE(Editor().mHoldingNewBall);
    // With the pen held, shortcuts are off: L adds no ring.
    Play("key a\nkey l\n" + ClickSlot(1, 0, 0));
    // The 12 balls of the ring and the one from the pen. Had L worked, layer 1 would have brought
    // the count to 12 + 18 = 30.
    EXPECT_EQ(Map().GetBallCount(), 13);
}

TEST_F(EditorTest, PaintingSelectsAndShiftPaintingClears) {
    CreateMap("12");
    Play("key l\n");
    // The four numbers of a drag line: the world point where the stroke starts, then the one where
    // it ends.
    auto across = [](engine::Vec3 a, engine::Vec3 b) {
        return std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(b.x) + " " + std::to_string(b.y) + "\n";
    };
    // A stroke over the top corner and its right neighbour selects both.
    Play("drag " + across(Slot(0, 0, 0), Slot(0, 0, 1)));
    EXPECT_EQ(SelectedCount(), 2);
    EXPECT_TRUE(Map().GetBall(0, 0, 0)->mSelected);
    EXPECT_TRUE(Map().GetBall(0, 0, 1)->mSelected);
    Play(Click("SelectAllBtn"));
    EXPECT_EQ(SelectedCount(), 12);
    Play("shift-drag " + across(Slot(0, 3, 0), Slot(0, 3, 1)));
    // All 12 were selected, and the stroke crossed two of them.
    EXPECT_EQ(SelectedCount(), 10);
    EXPECT_FALSE(Map().GetBall(0, 3, 0)->mSelected);
    EXPECT_FALSE(Map().GetBall(0, 3, 1)->mSelected);
    // Delete the selection, then change nothing selected; Esc clears the selection.
    Play("key delete\n");
    // Only the two balls that the shift stroke had cleared are left of the 12.
    EXPECT_EQ(Map().GetBallCount(), 2);
    Play("key ctrl+z\nkey escape\n");
    EXPECT_EQ(Map().GetBallCount(), 12);
    EXPECT_EQ(SelectedCount(), 0);
}

TEST_F(EditorTest, ChangingGivesTheSelectionThePen) {
    CreateMap("12");
    Play("key l\n" + Click("SelectAllBtn") + "key :\ntype bomb\nkey enter\nkey c\n");
    for (game::Ball* b : Map().GetAllBalls()) EXPECT_EQ(b->mBallType, EBallType::Bomb);
    // The ring is one edit and the change of all 12 balls another. Selecting them and typing a pen
    // command add no snapshot.
    EXPECT_EQ(Editor().mSnapshotList.size(), 2u);
}

TEST_F(EditorTest, OpenThenSaveWritesTheSameBallsWithRandKept) {
    // A mix of kinds, layers and both fixed and Rand colours, so that a field lost on the way
    // through the editor shows in the text compared at the end.
    const std::string text = MapOf({{EBallType::Color, EColorType::Rand, 0, 0, 0},
                                    {EBallType::Color, EColorType::Red, 0, 0, 1},
                                    {EBallType::Ice, EColorType::Rand, 0, 1, 0},
                                    {EBallType::Spliting, EColorType::Rand, 1, 2, 2},
                                    {EBallType::Stone, EColorType::Blue, 0, 4, 1}});
    WriteMap("7", text);
    OpenMap("7");
    ASSERT_TRUE(Editor().mMap);
    EXPECT_EQ(Map().GetBallCount(), 5);
    // Rand stays Rand in the editor. If loading picked a real colour, the save would write that
    // colour in its place.
    EXPECT_EQ(Map().GetBall(0, 0, 0)->mColorType, EColorType::Rand);
    // Loading is no edit: it neither marks the map as changed nor leaves anything to undo.
    EXPECT_FALSE(Editor().mDirty);
    EXPECT_TRUE(Editor().mSnapshotList.empty());
    WriteMap("7", "");  // the save must write the balls back, not leave the file alone
    Play("key ctrl+s\n");
    EXPECT_EQ(MapText("7"), text);
    // No temporary file may stay behind next to the saved map.
    EXPECT_FALSE(fs::exists(dir / "maps" / "7.bytes.tmp"));
}

TEST_F(EditorTest, NamingChecksStopWithTheirMessages) {
    // Map 3 is there for the "already exists" case. Map 4 is never written, so opening it gets
    // past the name checks and fails on the file.
    WriteMap("3", MapOf({{EBallType::Color, EColorType::Red, 0, 0, 0}}));
    struct Case {
        bool create;
        const char* name;
        std::string error;
    };
    // The order of the checks shows in the messages: 999 has no file either, yet opening it
    // complains about the level table, which is asked first. 70000 is all digits and still gets
    // the number message.
    const Case cases[] = {
        {true, "", "Name can't be null"},
        {false, "", "Name can't be null"},
        {true, "abc", "Map name must be equal with map id. Number only"},
        {false, "70000", "Map name must be equal with map id. Number only"},
        {true, "-3", "Map name must be equal with map id. Number only"},
        {true, "999", "No map id of 999 in Level.Xml. Add to Level.Xml first"},
        {false, "999", "No map id of 999 in Level.Xml. Add to Level.Xml first"},
        {true, "3", "Name already exists"},
        {false, "4", "File Not exist:Resources/Map/4.bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.create ? "create " : "open ") + c.name);
        // Neighbouring cases can expect the same message, and mLastError is not cleared between
        // them. A capture made anew for each case shows that this one logged the error itself.
        engine::LogCapture cap;
        Play((c.create ? Click("CreateMapBtn") : std::string("key ctrl+o\n")) + "type " + c.name + "\nkey enter\n");
        EXPECT_EQ(Editor().mLastError, c.error);
        EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, c.error));
        EXPECT_FALSE(Editor().mMap);  // nothing else changes
    }
}

TEST_F(EditorTest, ColourCountTurnsRedAboveTheTable) {
    const auto* level = StaticData::StaticDataMgr::mInstance().mLevelDataMap.Find(9);
    ASSERT_NE(level, nullptr);
    // The limit comes from the game's own table, so the expected texts below follow the data when
    // it changes.
    const int allowed = level->mBallColorCount;
    ASSERT_LT(allowed, 10);
    std::vector<game::BallSignificantData> balls;
    // One ball for each colour from 1 up to the limit: with a limit of 5, colours 1 to 5 on sides
    // 1 to 5 of layer 1.
    for (int c = 1; c <= allowed; ++c) balls.push_back({EBallType::Color, static_cast<EColorType>(c), 1, c % 6, 0});
    balls.push_back({EBallType::Stone, EColorType::White, 0, 0, 0});  // a stone's colour does not count
    WriteMap("9", MapOf(balls));
    OpenMap("9");
    const std::string m = std::to_string(allowed);
    // Reaching the limit is still allowed, so the number carries no colour tag.
    EXPECT_EQ(EditorRunner::Report().colorCount, "当前颜色数量: " + m + "  数据表填写颜色数量：" + m);
    // One more fixed colour than the table allows.
    Play("key :\ntype white\nkey enter\nkey a\n" + ClickSlot(0, 3, 1));
    EXPECT_EQ(EditorRunner::Report().colorCount,
              "当前颜色数量:<color=red> " + std::to_string(allowed + 1) + "</color>  数据表填写颜色数量：" + m);
    // Undo must refresh the label as well as the map.
    Play("key ctrl+z\n");
    EXPECT_EQ(EditorRunner::Report().colorCount, "当前颜色数量: " + m + "  数据表填写颜色数量：" + m);
}

TEST_F(EditorTest, ShortcutsWaitForAMapAndThePrompt) {
    // Without a map only Open answers.
    Play("key l\nkey a\n");
    EXPECT_FALSE(Editor().mMap);
    EXPECT_FALSE(Editor().mHoldingNewBall);
    Play("key ctrl+o\n");
    EXPECT_TRUE(game::EditorInput::IsVisible());
    // Typing into the prompt is not read as shortcuts; Esc closes it without selecting anything.
    Play("type al\nkey escape\n");
    // Esc drops the typed name, so no map is opened from it.
    EXPECT_FALSE(game::EditorInput::IsVisible());
    EXPECT_FALSE(Editor().mMap);
}

TEST_F(EditorTest, RingsStopWhereMapFilesDoAndTheMapLoadsBack) {
    CreateMap("12");
    int rings = 0;
    // The first error ends the loop. The second condition only keeps the test finite should the
    // editor never refuse a ring.
    while (Editor().mLastError.empty() && rings < 2 * game::MapFile::kMaxLayer) {
        Editor().OnCreateBallLayerBtn();
        ++rings;
    }
    // rfind from position 0 matches only at the start, so this checks how the message begins and
    // leaves its rest free.
    EXPECT_EQ(Editor().mLastError.rfind("Ring limit", 0), 0u) << Editor().mLastError;
    // kMaxLayer is itself a usable layer: the ring refused is the one after it.
    for (int P = 0; P < 6; ++P) EXPECT_NE(Map().GetBall(game::MapFile::kMaxLayer, P, 0), nullptr);
    const int balls = Map().GetBallCount();
    Play("key ctrl+s\n");
    // The reader counts the balls it refuses, so 0 means that the outermost ring was written
    // within what it accepts.
    EXPECT_EQ(game::MapFile::Parse(MapText("12")).skippedBalls, 0);
    OpenMap("12");
    EXPECT_EQ(Map().GetBallCount(), balls);
    EXPECT_FALSE(Editor().mLoadFailed);
}
