/*
 * Takes the maps of levels 1 to 20 from the source tree, runs them through the parser and then
 * through a live GameMap, and compares the two results. The colour count expected of a level comes
 * from a regex scan of the level table, so table and maps are checked against each other. Each
 * pass of the loop registers its level, loads and checks the map, and destroys it before the next
 * pass.
 */
#include <fstream>
#include <regex>
#include <sstream>

#include "FieldFixture.h"
#include "engine/core/Log.h"
#include "game/field/MapFile.h"

using namespace game;
using fieldtest::FieldTest;

namespace {

// A file that can't be opened gives an empty string rather than an error, so a caller has to test
// for emptiness.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// mBallColorCount of each level in the table source.
std::map<int, int> ColorCounts() {
    std::map<int, int> out;
    const std::string xml = ReadFile(std::string(OV_SOURCE_DIR) + "/Assets/Tables/Level.xml");
    // `[^>]*` keeps a match inside one tag. A row counts only if mID is its first attribute and
    // mBallColorCount comes later.
    const std::regex row(R"re(<LevelData mID="(\d+)"[^>]*mBallColorCount="(\d+)")re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), row); it != std::sregex_iterator(); ++it)
        out[std::stoi((*it)[1])] = std::stoi((*it)[2]);
    return out;
}

}  // namespace

// Every shipped level map loads cleanly: all balls linked, none touching the wall limit, and exactly
// the level's number of colours.
TEST_F(FieldTest, ShippedMapsLoadCleanly) {
    const auto counts = ColorCounts();
    // An unread table gives an empty map, on which counts.at(level) below would throw.
    ASSERT_GE(counts.size(), 20u);
    for (int level = 1; level <= 20; ++level) {
        const std::string text = ReadFile(std::string(OV_SOURCE_DIR) + "/Assets/Resources/Map/" +
                                          std::to_string(level) + ".bytes");
        ASSERT_FALSE(text.empty()) << level;
        auto content = MapFile::Parse(text);
        EXPECT_TRUE(content.error.empty()) << level << ": " << content.error;
        EXPECT_EQ(content.skippedBalls, 0) << level;

        AddLevel(static_cast<uint16_t>(level), counts.at(level));
        auto* map = engine::GameObject::Create("GameMap")->AddComponent<GameMap>();
        engine::LogCapture cap;
        map->LoadMapText(std::to_string(level), text);
        EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "Map Loaded:" + std::to_string(level)));
        EXPECT_EQ(cap.Count(engine::LogLevel::Warning) + cap.Count(engine::LogLevel::Error), 0) << level;
        EXPECT_EQ(map->GetBallCount(), static_cast<int>(content.balls.size())) << level;
        EXPECT_TRUE(map->GetUnlinkedBalls().empty()) << level;
        // Distance runs from centre to centre; adding half a diameter makes the ball's outer edge
        // the point that must stay inside the limit.
        for (Ball* b : map->GetAllBalls())
            EXPECT_LT(engine::Vec3::Distance(b->transform()->position(), map->GetCenter()->transform()->position()) +
                          GameMap::BallDiameter() * 0.5f,
                      map->mMinCenterWallDistance)
                << level << " " << b->gameObject()->name();
        EXPECT_EQ(static_cast<int>(map->mRandColorList.size()), counts.at(level)) << level;
        EXPECT_GT(map->GetComboableBallCount(), 0);
        engine::Object::Destroy(map->gameObject());
        Frames(1);
    }
}
