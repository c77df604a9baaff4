/*
 * Writes map texts to disk, loads them through GameMap and checks the centre, the balls, the
 * colours and the log. A load parses the text as a whole, builds the centre, looks up the level
 * record by the map's name and then creates the balls, so the point of failure decides whether a
 * centre is left behind. The tests cover good maps, failures at each of these points, the round
 * trip through the editor's save, and the name and size checks of MapFile on their own.
 */
#include <filesystem>
#include <fstream>

#include "FieldFixture.h"
#include "engine/core/Log.h"
#include "game/field/MapFile.h"

using namespace game;
using engine::LogLevel;
using engine::Vec3;
using fieldtest::FieldTest;

namespace {

// Numbers are written as given, without a range check, so that tests can also build balls the
// loader has to reject.
std::string BallJson(int t, int c, int l, int p, int i) {
    return "{\"BallType\":" + std::to_string(t) + ",\"ColorType\":" + std::to_string(c) + ",\"Layer\":" +
           std::to_string(l) + ",\"Phase\":" + std::to_string(p) + ",\"Index\":" + std::to_string(i) + "}";
}

// The position is raw text rather than three floats, because several tests need one that is
// malformed or spelled in an unusual way.
std::string MapJson(const std::vector<std::string>& balls, const std::string& pos = "[0.0,0.0,0.0]") {
    std::string s = "{\"Center\":{\"Position\":" + pos + "},\"BallList\":[";
    for (size_t n = 0; n < balls.size(); ++n) s += (n ? "," : "") + balls[n];
    return s + "]}";
}

// Gives each test its own resource folder and a bare GameMap. The map has no centre and no balls
// until the test loads a file or calls InitEmptyMap.
class MapLoadTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        dir = std::filesystem::path(OV_BINARY_DIR) / "test-field-maps" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The folder is named after the test, so files from an earlier run would still be there
        // and could be loaded by mistake.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Map");
        engine::Resources::SetRoot(dir.string());
        fieldtest::StoreBallArt();  // SetRoot empties the cache
        auto* go = engine::GameObject::Create("GameMap");
        map = go->AddComponent<GameMap>();
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before LoadMap reads it. Binary mode keeps the bytes exactly as given.
        std::ofstream(dir / "Map" / (name + ".bytes"), std::ios::binary) << text;
    }
    std::filesystem::path dir;
    GameMap* map = nullptr;
};

}  // namespace

TEST_F(MapLoadTest, LoadsCentreBallsAndColourList) {
    AddLevel(3, 4);
    // The five balls are a red one, a blue Ice, a pink Stone, a second red one that must not be
    // listed twice, and a Rand ball. Level 3 asks for four colours, one more than the file fixes.
    Write("3", MapJson({BallJson(0, 2, 0, 0, 0), BallJson(1, 6, 0, 0, 1), BallJson(2, 9, 0, 1, 0),
                        BallJson(0, 2, 1, 5, 2), BallJson(0, 0, 2, 3, 3)},
                       "[0.5, -1.25e0, 0.0]"));
    engine::LogCapture cap;
    map->LoadMap("3");
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Map Loaded:3"));
    ASSERT_NE(map->GetCenter(), nullptr);
    // Both numbers are exact in binary, so the position can be compared without a tolerance.
    EXPECT_EQ(map->GetCenter()->transform()->position(), Vec3(0.5f, -1.25f, 0));
    EXPECT_EQ(map->mMapName, "3");
    EXPECT_EQ(map->GetBallCount(), 5);
    EXPECT_EQ(map->GetBall("0_0_1")->mBallType, EBallType::Ice);
    EXPECT_EQ(map->GetBall("0_1_0")->mBallType, EBallType::Stone);
    // Red, Blue in file order (a stone's colour counts here), Pink, then the lowest missing: Green.
    EXPECT_EQ(map->mRandColorList,
              (std::vector<EColorType>{EColorType::Red, EColorType::Blue, EColorType::Pink, EColorType::Green}));
    // The draw is random, so the test can only demand that the colour comes from the list.
    EColorType drawn = map->GetBall("2_3_3")->mColorType;
    EXPECT_NE(std::find(map->mRandColorList.begin(), map->mRandColorList.end(), drawn), map->mRandColorList.end());
}

// The fixed colours come first, in file order, and the lowest missing ones are added until the
// level's count is reached. With {2, 6} and a count of 4, colours 1 and 3 are added. A count below
// the number of fixed colours removes none, and a count of 15 stops at the ten colours there are.
TEST_F(MapLoadTest, ColourListTopUp) {
    struct Case {
        std::vector<int> fixed;
        int colorCount;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{2, 6}, 4, {2, 6, 1, 3}},
        {{2, 6}, 2, {2, 6}},
        {{2, 6}, 0, {2, 6}},
        {{}, 3, {1, 2, 3}},
        {{5}, 15, {5, 1, 2, 3, 4, 6, 7, 8, 9, 10}},
    };
    uint16_t level = 10;
    for (const auto& c : cases) {
        AddLevel(level, c.colorCount);
        std::vector<std::string> balls;
        for (size_t n = 0; n < c.fixed.size(); ++n) balls.push_back(BallJson(0, c.fixed[n], 0, int(n), 0));
        // These stand on layer 1, clear of the fixed balls on the corners of layer 0.
        for (int n = 0; n < 6; ++n) balls.push_back(BallJson(0, 0, 1, n, 1));  // all Rand
        Write(std::to_string(level), MapJson(balls));
        map->LoadMap(std::to_string(level));
        std::vector<int> got;
        // The same map object serves all cases, so a list that was not emptied between loads would
        // show up here.
        for (EColorType e : map->mRandColorList) got.push_back(int(e));
        EXPECT_EQ(got, c.expected) << "level " << level;
        for (int n = 0; n < 6; ++n) {
            Ball* b = map->GetBall(1, n, 1);
            ASSERT_NE(b, nullptr);
            EXPECT_NE(std::find(got.begin(), got.end(), int(b->mColorType)), got.end());
        }
        ++level;
    }
}

// Errors in the text as a whole or in the centre leave no centre. Errors found later, in the ball
// list, the name or the level record, leave the centre but not a single ball.
TEST_F(MapLoadTest, FailureTable) {
    AddLevel(7, 3);
    // Placed before the broken ball in several rows, to show that a valid ball is not kept when a
    // later one is malformed.
    const std::string good = BallJson(0, 2, 0, 0, 0);
    struct Case {
        const char* what;
        std::string name;
        std::string text;  // empty: no file
        bool centre;       // the centre exists afterwards
        const char* log;   // a line that must be logged as an error
    };
    // The truncated row is cut after 40 characters, inside the key BallList. The centre is
    // complete by then, yet none is built, because the whole text must parse first. Number kinds
    // are strict in both directions: a position needs fractions, so 0 is refused, and a layer
    // needs an integer, so 1.0 is refused.
    const Case cases[] = {
        {"missing", "7", "", false, "Map file not found:Map\\7"},
        {"not json", "7", "Center: 1", false, "Map load failed:7"},
        {"truncated", "7", MapJson({good}).substr(0, 40), false, "Map load failed:7"},
        {"no centre", "7", "{\"BallList\":[]}", false, "Map load failed:7"},
        {"position without fraction", "7", MapJson({good}, "[0, 0.0, 0.0]"), false, "Map load failed:7"},
        {"position of two numbers", "7", MapJson({good}, "[0.0, 0.0]"), false, "Map load failed:7"},
        {"position as text", "7", MapJson({good}, "[\"0.0\", 0.0, 0.0]"), false, "Map load failed:7"},
        {"position too large", "7", MapJson({good}, "[1e300, 0.0, 0.0]"), false, "Map load failed:7"},
        {"no ball list", "7", "{\"Center\":{\"Position\":[0.0,0.0,0.0]}}", true, "Map load failed:7"},
        {"ball list not an array", "7", "{\"Center\":{\"Position\":[0.0,0.0,0.0]},\"BallList\":{}}", true,
         "Map load failed:7"},
        {"float layer", "7", MapJson({good, "{\"BallType\":0,\"ColorType\":1,\"Layer\":1.0,\"Phase\":0,\"Index\":0}"}),
         true, "Map load failed:7"},
        {"member missing", "7", MapJson({good, "{\"BallType\":0,\"ColorType\":1,\"Layer\":1,\"Phase\":0}"}), true,
         "Map load failed:7"},
        {"ball not an object", "7", MapJson({good, "[0,1,1,0,0]"}), true, "Map load failed:7"},
        {"name not a number", "x7", MapJson({good}), true, "Map load failed:x7"},
        {"name too large", "65536", MapJson({good}), true, "Map load failed:65536"},
        {"no level record", "8", MapJson({good}), true, "Can't find LevelData with map name:8"},
    };
    for (const auto& c : cases) {
        // Without this the file of the previous row would still be found, and the row for a
        // missing file would depend on its place in the table.
        std::filesystem::remove_all(dir / "Map");
        std::filesystem::create_directories(dir / "Map");
        if (!c.text.empty()) Write(c.name, c.text);
        engine::LogCapture cap;
        map->LoadMap(c.name);
        EXPECT_EQ(map->GetCenter() != nullptr, c.centre) << c.what;
        EXPECT_EQ(map->GetBallCount(), 0) << c.what;
        EXPECT_TRUE(cap.Contains(LogLevel::Error, c.log)) << c.what;
        EXPECT_FALSE(cap.Contains("Map Loaded")) << c.what;
        // Destroyed objects go at the end of a frame, so the next row starts without the old
        // centre.
        Frames(1);
    }
}

// A well-formed ball with a value out of range costs only itself, unlike a malformed one, which
// ends the load. Eight of the eleven entries are out of range, one repeats a slot and gets a
// warning, and two remain. Index 2 is too large on layer 0, whose sides end at index 1, while
// index 20 is the last one on layer 19.
TEST_F(MapLoadTest, OutOfRangeBallsAreSkippedOneByOne) {
    AddLevel(4, 3);
    Write("4", MapJson({BallJson(0, 2, 0, 0, 0), BallJson(0, 2, -1, 0, 0), BallJson(0, 2, 0, 6, 0),
                        BallJson(0, 2, 0, -1, 0), BallJson(0, 2, 0, 0, 2), BallJson(0, 2, 0, 0, -1),
                        BallJson(7, 2, 0, 1, 0), BallJson(0, 11, 0, 1, 0), BallJson(-1, 2, 0, 1, 0),
                        BallJson(0, 3, 19, 1, 20), BallJson(0, 2, 0, 0, 0)}));
    engine::LogCapture cap;
    map->LoadMap("4");
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Map Loaded:4"));
    EXPECT_EQ(cap.Count(LogLevel::Error), 8);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Ball already exists:0_0_0"));  // the duplicate slot
    EXPECT_EQ(map->GetBallCount(), 2);
    EXPECT_NE(map->GetBall("19_1_20"), nullptr);
}

// A cluster turns between the walls; rings beyond the outermost one it can hold would only make
// thousands of balls that no shot reaches.
TEST_F(MapLoadTest, LayersBeyondTheOutermostRingRefuseTheMap) {
    AddLevel(4, 3);
    // The last text has a layer that does not fit 32 bits; it must be reported as too far out,
    // like the others, and not wrap round to a small layer.
    for (const std::string& deep : {BallJson(0, 2, 20, 1, 0), BallJson(0, 2, 99, 1, 100),
                                    std::string("{\"BallType\":0,\"ColorType\":3,\"Layer\":99999999999,"
                                                "\"Phase\":0,\"Index\":0}")}) {
        SCOPED_TRACE(deep);
        // Valid balls stand on both sides of the deep one, so a count of 0 shows that the whole
        // map is refused and not just that ball.
        Write("4", MapJson({BallJson(0, 2, 0, 0, 0), deep, BallJson(0, 2, 0, 1, 0)}));
        engine::LogCapture cap;
        map->LoadMap("4");
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "beyond the outermost ring 19")) << deep;
        EXPECT_FALSE(cap.Contains("Map Loaded"));
        EXPECT_EQ(map->GetBallCount(), 0);
        Frames(1);
    }
}

TEST_F(MapLoadTest, SaveThenLoadKeepsSlotsKindsAndFixedColours) {
    AddLevel(12, 3);
    // Nothing in the test creates this folder, so saving has to.
    GameMap::sEditorMapDir = dir / "Assets" / "Resources" / "Map";
    // Must be set before balls are created, or the Rand ball would be given a drawn colour at once
    // and the saved file would hold that instead.
    map->mIsInEditorMode = true;
    map->InitEmptyMap("12", {0, 0, 0});
    map->CreateANewBall(EBallType::Color, EColorType::Rand, 0, 0, 0);
    map->CreateANewBall(EBallType::Bomb, EColorType::Red, 0, 3, 1);
    map->CreateANewBall(EBallType::Changing, EColorType::DeepBlue, 2, 5, 3);
    engine::LogCapture cap;
    map->SaveMap();
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Map Saved"));
    std::ifstream in(GameMap::EditorMapFile("12"));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The text is compared byte for byte, which fixes the order of the members and of the balls.
    // The position has to be written as 0.0 and not 0, since the loader refuses a position without
    // fractions.
    EXPECT_EQ(text,
              "{\"Center\":{\"Position\":[0.0,0.0,0.0]},\"BallList\":["
              "{\"BallType\":0,\"ColorType\":0,\"Layer\":0,\"Phase\":0,\"Index\":0},"
              "{\"BallType\":3,\"ColorType\":2,\"Layer\":0,\"Phase\":3,\"Index\":1},"
              "{\"BallType\":6,\"ColorType\":5,\"Layer\":2,\"Phase\":5,\"Index\":3}]}");

    // The editor reads its own file back with Rand unresolved.
    map->LoadMap("12");
    EXPECT_EQ(map->GetBallCount(), 3);
    EXPECT_EQ(map->GetBall("0_0_0")->mColorType, EColorType::Rand);
    // Saving what was just loaded must give the same text again, so nothing is lost or reordered
    // on the way.
    map->SaveMap();
    std::ifstream again(GameMap::EditorMapFile("12"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), text);

    // In play the same text resolves Rand and keeps everything else.
    std::filesystem::copy_file(GameMap::EditorMapFile("12"), dir / "Map" / "12.bytes");
    // A new map is used because the first one is in editor mode, where it reads the editor's
    // folder and leaves Rand as it is.
    GameMap* play = engine::GameObject::Create("GameMap")->AddComponent<GameMap>();
    play->LoadMap("12");
    ASSERT_EQ(play->GetBallCount(), 3);
    EXPECT_NE(play->GetBall("0_0_0")->mColorType, EColorType::Rand);
    EXPECT_EQ(play->GetBall("0_3_1")->mBallType, EBallType::Bomb);
    EXPECT_EQ(play->GetBall("0_3_1")->mColorType, EColorType::Red);
    EXPECT_EQ(play->GetBall("2_5_3")->mColorType, EColorType::DeepBlue);
}

// In editor mode the file is looked up under sEditorMapDir. A missing one is logged by name and
// leaves the map without a centre, also when the name contains path separators.
TEST_F(MapLoadTest, EditorFileMissing) {
    GameMap::sEditorMapDir = dir / "Assets" / "Resources" / "Map";
    map->mIsInEditorMode = true;
    for (const char* name : {"5", "../5", "a/b"}) {
        engine::LogCapture cap;
        map->LoadMap(name);
        EXPECT_TRUE(cap.Contains(LogLevel::Error, std::string("File Not exist:Resources/Map/") + name));
        EXPECT_EQ(map->GetCenter(), nullptr);
    }
}

// A name is a plain run of digits up to 65535. Leading zeros are accepted, so "007" and "7" mean
// the same level, while signs, spaces and fractions are not.
TEST(MapFileTest, MapNames) {
    EXPECT_EQ(MapFile::ParseMapName("0"), uint16_t(0));
    EXPECT_EQ(MapFile::ParseMapName("65535"), uint16_t(65535));
    EXPECT_EQ(MapFile::ParseMapName("007"), uint16_t(7));
    for (const char* bad : {"", "65536", "-1", "+1", " 1", "1 ", "1.0", "abc", "123456"})
        EXPECT_FALSE(MapFile::ParseMapName(bad)) << bad;
}

TEST(MapFileTest, OversizedTextIsRefusedUnparsed) {
    // One byte over the limit. Blanks alone would not be a valid map either, so the message is
    // checked to show that the size was the reason.
    std::string text(MapFile::kMaxTextBytes + 1, ' ');
    auto content = MapFile::Parse(text);
    EXPECT_FALSE(content.hasCenter);
    EXPECT_NE(content.error.find("too large"), std::string::npos);
}
