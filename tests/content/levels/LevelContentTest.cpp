/*
 * Checks the shipped levels as content: the tables and map files are read from the packaged
 * resources and judged against the rules of the field. The fixture starts a headless engine with a
 * camera, four walls and the loaded tables; tests then load maps one after another through GameMap
 * and inspect the balls. Two helpers judge a loaded field, one by the room a slot has while the
 * cluster turns, the other by the groups a shot can reach. The level generator's lattice and
 * layout key are tested here too, because the search for duplicate maps relies on them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/data/StaticDataMgr.h"
#include "game/field/Ball.h"
#include "game/field/BallCenter.h"
#include "game/field/GameMap.h"
#include "game/shooting/ShooterBuilder.h"
#include "scenes/SceneRegistry.h"
#include "scenes/prefabs/BallPrefabs.h"
#include "scenes/runner/ScenarioRunner.h"
#include "game/field/MapFile.h"
#include "tools/levelgen/Draft.h"
#include "tools/levelgen/HexLattice.h"

using namespace game;
using StaticData::StaticDataMgr;
namespace fs = std::filesystem;

namespace {

// Levels are numbered from 1 to this value without gaps; the tests walk the whole range, and the
// expected route gates are derived from it.
constexpr int kLevelCount = 300;
// The names a level record may use for its background; each one used must also resolve to a
// picture.
const std::set<std::string> kBackgrounds = {"Reef", "Kelp", "Abyss", "Wreck", "Trench", "Lagoon"};

// The kinds that count towards a group of one colour. Balls of other kinds, such as ice or stone,
// neither start a group nor extend one.
bool JoinsGroups(EBallType t) { return t == EBallType::Color || t == EBallType::Spliting || t == EBallType::Changing; }

// A headless field on the reference screen with the packaged art and tables, as the play scene has it.
class LevelContent : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::Screen::SetSize(engine::Screen::kReferenceWidth, engine::Screen::kReferenceHeight);
        engine::Resources::SetRoot(OV_RESOURCE_DIR);
        // The caches are static and outlive a single test, so they are emptied both here and in
        // TearDown.
        Ball::ResetSpriteCaches();
        Ball::sInEditorMode = false;
        scenes::RegisterBallPrefabs();
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>();
        // The side walls at 3.2 are the nearest to the centre; the loading test expects that
        // number as mMinCenterWallDistance.
        for (auto [name, pos] : {std::pair{"LeftWall", engine::Vec3{-3.2f, 0, 0}}, {"RightWall", {3.2f, 0, 0}},
                                 {"TopWall", {0, 4.8f, 0}}, {"BottomWall", {0, -4.8f, 0}}}) {
            auto* w = engine::GameObject::Create(name);
            w->SetTag("Wall");
            w->transform()->SetPosition(pos);
        }
        // The tables live in a singleton, so rows from an earlier test have to go before loading.
        StaticDataMgr::mInstance().Clear();
        // The capture must exist before LoadData for the errors logged there to be counted.
        engine::LogCapture cap;
        ASSERT_TRUE(StaticDataMgr::mInstance().LoadData());
        EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);
    }
    void TearDown() override {
        // Taken down in turn: the tables, then the engine with its objects, and only then the
        // resource and sprite caches those objects drew on.
        StaticDataMgr::mInstance().Clear();
        engine::Engine::Shutdown();
        engine::Resources::ClearCache();
        Ball::ResetSpriteCaches();
    }
    static const StaticData::LevelData& Level(int n) { return StaticDataMgr::mInstance().mLevelDataMap[static_cast<uint16_t>(n)]; }

    // Clears the capture first, so its lines belong to this map alone. The caller passes the map
    // to Drop before loading the next.
    GameMap* Load(int level, engine::LogCapture& cap) {
        cap.Clear();
        auto* map = engine::GameObject::Create("GameMap")->AddComponent<GameMap>();
        map->LoadMap(std::to_string(level));
        return map;
    }
    // The step after Destroy gives the engine a frame to finish the removal before another map is
    // loaded.
    static void Drop(GameMap* map) {
        engine::Object::Destroy(map->gameObject());
        engine::Engine::Step(1.0f / 60.0f);
    }
};

// Where a ball in that slot would sit, and whether its edge stays clear of the walls while it turns.
bool SlotFits(const GameMap& map, int32_t l, int32_t p, int32_t i) {
    const auto* center = map.GetCenter()->transform();
    const float s = center->localScale().x;
    // The cluster's rotation is left out on purpose: only the distance from the centre is used
    // below, and turning does not change it.
    const engine::Vec3 at = center->position() + map.GetBallLocalPosition(l, p, i) * s;
    // The far edge of the ball must stay inside the nearest wall. With balls of 0.4, scale 1 and a
    // wall at 3.2, the ball's middle has to be less than 3.0 from the centre.
    return engine::Vec3::Distance(at, center->position()) + GameMap::BallDiameter() * s * 0.5f < map.mMinCenterWallDistance;
}

// Same-colour groups of two or more beside a free slot that a ball can take: a shot there bursts.
int BurstableGroups(const GameMap& map) {
    // Slot ids already placed in a group, so each group is found once, from whichever of its balls
    // comes first.
    std::set<std::string> done;
    int groups = 0;
    for (Ball* b : map.GetAllBalls()) {
        const std::string id = GameMap::BallID(b->mLayer, b->mPhase, b->mIndex);
        if (done.count(id) || !JoinsGroups(b->mBallType)) continue;
        std::vector<Ball*> group{b};
        done.insert(id);
        bool freeSlot = false;
        // The list grows while it is walked, which spreads the search from neighbour to neighbour.
        // An index is used because push_back may move the storage and break iterators.
        for (size_t k = 0; k < group.size(); ++k)
            for (const std::string& n : map.GetNeibourBalls(group[k]->mLayer, group[k]->mPhase, group[k]->mIndex, true)) {
                // The neighbour list also names empty slots, for which GetBall gives null. Such a
                // slot counts only if its id parses and a ball there would clear the walls.
                Ball* o = map.GetBall(n);
                if (!o) {
                    int32_t l, p, i;
                    if (GameMap::ParseBallID(n, l, p, i) && SlotFits(map, l, p, i)) freeSlot = true;
                    continue;
                }
                // Colour is compared with the first ball, and the id is marked when the ball is
                // queued, so one reached from two sides is added once.
                if (!done.count(n) && JoinsGroups(o->mBallType) && o->mColorType == b->mColorType) {
                    done.insert(n);
                    group.push_back(o);
                }
            }
        // A single ball is no group, and a group shut in on all sides cannot be hit. One free slot
        // may serve several groups.
        if (group.size() >= 2 && freeSlot) ++groups;
    }
    return groups;
}

}  // namespace

// The generator's lattice is the field's: same slot positions, same neighbours.
TEST_F(LevelContent, DraftLatticeMatchesTheField) {
    // An empty map is enough, since slot positions and neighbour ids can be asked for without
    // balls.
    auto* map = engine::GameObject::Create("GameMap")->AddComponent<GameMap>();
    map->InitEmptyMap("1", {0, 0, 0});
    const float d = GameMap::BallDiameter();
    // Layers 0 to 7 go one beyond the outermost layer a level map may use, 264 slots in all.
    for (int l = 0; l <= 7; ++l)
        for (int p = 0; p < 6; ++p)
            for (int i = 0; i <= l + 1; ++i) {
                const levelgen::Cell c = levelgen::HexLattice::ToCell({l, p, i});
                // Slot to cell and back must give the same id, otherwise drafts would be saved
                // into other slots than they were drawn in.
                const auto back = levelgen::HexLattice::ToSlot(c);
                ASSERT_TRUE(back);
                EXPECT_EQ(back->Id(), GameMap::BallID(l, p, i));
                const levelgen::Point at = levelgen::HexLattice::Position(c);
                const engine::Vec3 field = map->GetBallLocalPosition(l, p, i);
                // The generator measures in ball diameters, the field in world units, hence the
                // factor d.
                EXPECT_NEAR(at.x * d, field.x, 1e-4) << back->Id();
                EXPECT_NEAR(at.y * d, field.y, 1e-4) << back->Id();
                std::set<std::string> mine, theirs;
                // Cells that are no slot of the field give no value from ToSlot and are left out.
                // Sets are compared because the two sides may list neighbours in a different
                // order.
                for (levelgen::Cell n : levelgen::HexLattice::Neighbours(c))
                    if (auto s = levelgen::HexLattice::ToSlot(n)) mine.insert(s->Id());
                for (const std::string& n : map->GetNeibourBalls(l, p, i, true)) theirs.insert(n);
                EXPECT_EQ(mine, theirs) << back->Id();
            }
}

// Every map loads through the game's loader without a complaint and starts as a fair field: all balls
// hang on the centre, the cluster turns clear of the walls, the colours are the level's and a first shot
// can burst something.
TEST_F(LevelContent, EveryLevelLoadsAsAPlayableField) {
    const int slots = ShooterLayout{}.slotCount;
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        // An assertion rather than an expectation: the checks below read the record and would mean
        // nothing without it.
        ASSERT_TRUE(StaticDataMgr::mInstance().mLevelDataMap.ContainsKey(static_cast<uint16_t>(n)));
        const auto& rec = Level(n);
        EXPECT_GE(rec.mShootBallCount, 1);
        EXPECT_LE(rec.mShootBallCount, slots) << "the queue must fit the shooter's slots";
        EXPECT_GT(rec.mAddBallCount, 0);
        EXPECT_GT(rec.mRotateSpeedRatio, 0.0f);
        // The three star ratios must fall strictly within (0, 1], so that each star has a
        // threshold of its own.
        EXPECT_TRUE(rec.mStarBallCntRatio[0] <= 1.0f && rec.mStarBallCntRatio[0] > rec.mStarBallCntRatio[1] &&
                    rec.mStarBallCntRatio[1] > rec.mStarBallCntRatio[2] && rec.mStarBallCntRatio[2] > 0.0f);
        EXPECT_TRUE(kBackgrounds.count(rec.mMapName)) << rec.mMapName;
        EXPECT_TRUE(engine::Resources::Resolve("Backgrounds/" + rec.mMapName, {".png"})) << rec.mMapName;

        engine::LogCapture cap;
        GameMap* map = Load(n, cap);
        EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "Map Loaded:" + std::to_string(n)));
        EXPECT_EQ(cap.Count(engine::LogLevel::Warning) + cap.Count(engine::LogLevel::Error), 0);
        // Repeats each offending line in the failure, as the count above does not say what was
        // logged.
        for (const auto& line : cap.Lines())
            if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
        // SlotFits reads the centre without a check, so the test has to stop here if it is null.
        ASSERT_NE(map->GetCenter(), nullptr);
        EXPECT_NEAR(GameMap::BallDiameter(), 0.4f, 1e-3f) << "the cluster is laid out for 0.4-unit balls";
        EXPECT_NEAR(map->mMinCenterWallDistance, 3.2f, 1e-3f);

        EXPECT_TRUE(map->GetUnlinkedBalls().empty());
        EXPECT_FALSE(map->HasCollisionAlert());
        for (Ball* b : map->GetAllBalls()) {
            EXPECT_LE(b->mLayer, 6) << b->gameObject()->name();
            EXPECT_TRUE(SlotFits(*map, b->mLayer, b->mPhase, b->mIndex)) << b->gameObject()->name();
        }
        // The record's colour count must agree with two sources: the colours read from the map
        // file and those GetBallsColorCount finds on the field.
        EXPECT_EQ(static_cast<int>(map->mRandColorList.size()), rec.mBallColorCount) << "colours in the map file";
        EXPECT_EQ(map->GetBallsColorCount(), rec.mBallColorCount) << "colours the shooter can draw";
        EXPECT_GT(BurstableGroups(*map), 0);
        Drop(map);
    }
}

// Kinds arrive one at a time with rests in between; the first level shows one colour, the next ones
// three, growing to the full set.
TEST_F(LevelContent, NewThingsArriveOneAtATime) {
    // Kind to the first level that shows it. Ordinary colour balls are left out, since they are
    // there from the start.
    std::map<EBallType, int> firstLevel;
    int maxColours = 0;
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        engine::LogCapture cap;
        GameMap* map = Load(n, cap);
        std::set<EBallType> fresh;
        for (Ball* b : map->GetAllBalls())
            if (b->mBallType != EBallType::Color && !firstLevel.count(b->mBallType)) fresh.insert(b->mBallType);
        EXPECT_LE(fresh.size(), 1u) << "one new kind per level";
        // Entered only after the whole map was read, so many balls of one new kind on a level
        // still count as a single arrival.
        for (EBallType t : fresh) firstLevel[t] = n;
        if (n == 1) {
            EXPECT_EQ(Level(n).mBallColorCount, 1) << "any shot bursts: the first level teaches aiming at the centre";
        } else if (n <= 5) {
            EXPECT_EQ(Level(n).mBallColorCount, 3);
        }
        maxColours = std::max(maxColours, Level(n).mBallColorCount);
        Drop(map);
    }
    EXPECT_EQ(maxColours, 10);
    std::vector<int> starts;
    // The order of this list is the order in which the kinds must first appear; the sorted check
    // below depends on it.
    for (EBallType t : {EBallType::Ice, EBallType::Stone, EBallType::Bomb, EBallType::IcyBomb, EBallType::Spliting,
                        EBallType::Changing}) {
        ASSERT_TRUE(firstLevel.count(t)) << BallTypeName(t) << " never appears";
        starts.push_back(firstLevel[t]);
    }
    EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
    // A kind first seen on level 12, for example, lets the next one come on level 15 at the
    // earliest.
    for (size_t k = 1; k < starts.size(); ++k) EXPECT_GE(starts[k] - starts[k - 1], 3) << "a rest after each new kind";
}

// Route gates open with mostly two-star play; the laser and the spin open in the first route.
TEST_F(LevelContent, LocksAreFair) {
    std::map<int, int> levelLocks;
    std::map<int, int> itemLocks;  // lock id -> item
    for (const auto& lock : StaticDataMgr::mInstance().mLockDataMap) {
        // The lock type decides what mLockParam1 means: a level number here, an item number in the
        // other branch.
        if (lock.mLockType == StaticData::GlobalDefine::ELockType::Level) {
            EXPECT_FALSE(levelLocks.count(lock.mLockParam1)) << "two locks on level " << lock.mLockParam1;
            levelLocks[lock.mLockParam1] = lock.mNeedStarCount;
        } else {
            itemLocks[lock.mID] = lock.mLockParam1;
            EXPECT_GE(lock.mNeedStarCount, 1);
            // Two stars on each of the nine levels before the route's last make 18, the most an
            // item may ask for.
            EXPECT_LE(lock.mNeedStarCount, 2 * 9) << "item " << lock.mLockParam1 << " opens within the first route";
        }
    }
    EXPECT_EQ(itemLocks, (std::map<int, int>{{2, 1}, {3, 2}}));
    std::vector<int> gates;
    // std::map walks its keys in ascending order, so gates can be compared directly with the list
    // of starts 11, 21 and so on up to 291.
    for (const auto& [level, need] : levelLocks) gates.push_back(level);
    std::vector<int> routeStarts;
    for (int level = 11; level <= kLevelCount; level += 10) routeStarts.push_back(level);
    EXPECT_EQ(gates, routeStarts) << "a gate at the start of every route after the first";
    int previous = 0;
    for (const auto& [level, need] : levelLocks) {
        // Needs must rise strictly from gate to gate. The gate at level 11 has 10 levels before
        // it, so its need must lie from 10 to 18; at level 21 the range is 20 to 36.
        EXPECT_GT(need, previous) << level;
        // Ninety per cent of the stars of two-star play over the levels before the gate.
        EXPECT_LE(need, (level - 1) * 2 * 9 / 10) << level;
        EXPECT_GE(need, (level - 1)) << level << ": a gate should ask for more than one star a level";
        previous = need;
    }
}

// The key behind the next test: a turn, a mirror image or other colour names leave it alone, a
// moved ball or another kind changes it.
TEST(LayoutKey, SeesThroughTurnsMirrorsAndColourNames) {
    using levelgen::Cell;
    using levelgen::Draft;
    using levelgen::HexLattice;
    // Three cells in different layers and phases, so the small layout is a real test of turning
    // and mirroring.
    const Cell a = HexLattice::ToCell({0, 0, 0}), b = HexLattice::ToCell({1, 1, 1}), c = HexLattice::ToCell({2, 4, 0});
    auto make = [](std::vector<std::tuple<Cell, EBallType, EColorType>> list) {
        Draft d;
        for (auto [cell, type, color] : list) d.balls[cell] = {type, color};
        return d;
    };
    const Draft base = make({{a, EBallType::Color, EColorType::Red}, {b, EBallType::Ice, EColorType::Blue},
                             {c, EBallType::Color, EColorType::Red}});
    // Builds the base layout again with every cell rotated, then mirrored if asked, and with the
    // two colours replaced. Kinds stay as they were.
    auto turned = [&](int steps, bool mirror, EColorType red, EColorType blue) {
        auto at = [&](Cell x) {
            const Cell r = HexLattice::Rotate(x, steps);
            return mirror ? HexLattice::Mirror(r) : r;
        };
        return make({{at(a), EBallType::Color, red}, {at(b), EBallType::Ice, blue}, {at(c), EBallType::Color, red}});
    };
    struct Case {
        const char* what;
        Draft draft;
        bool same;
    } cases[] = {
        {"turned twice", turned(2, false, EColorType::Red, EColorType::Blue), true},
        {"mirrored", turned(0, true, EColorType::Red, EColorType::Blue), true},
        {"turned, mirrored and recoloured", turned(5, true, EColorType::Green, EColorType::Red), true},
        {"two colours made one", turned(0, false, EColorType::Red, EColorType::Red), false},
        {"a ball moved", make({{a, EBallType::Color, EColorType::Red}, {b, EBallType::Ice, EColorType::Blue},
                               {HexLattice::ToCell({2, 4, 1}), EBallType::Color, EColorType::Red}}), false},
        {"another kind", make({{a, EBallType::Color, EColorType::Red}, {b, EBallType::Stone, EColorType::Blue},
                               {c, EBallType::Color, EColorType::Red}}), false},
    };
    // Each case says whether its key should equal the base key, so one comparison covers both what
    // the key must ignore and what it must notice.
    for (const Case& k : cases) EXPECT_EQ(k.draft.LayoutKey() == base.LayoutKey(), k.same) << k.what;
}

// A map that is another one turned, mirrored or recoloured would play as the same level twice.
TEST_F(LevelContent, NoTwoMapsAlike) {
    std::map<std::string, int> seen;
    for (int n = 1; n <= kLevelCount; ++n) {
        // The file is read and parsed directly, without building a field, as only the list of
        // balls is needed.
        const fs::path file = fs::path(OV_RESOURCE_DIR) / "Map" / (std::to_string(n) + ".bytes");
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        std::stringstream text;
        text << in.rdbuf();
        const auto content = game::MapFile::Parse(text.str());
        ASSERT_TRUE(content.error.empty()) << file << ": " << content.error;
        // emplace keeps the entry already there, so on a repeated key at points to the earlier
        // level, which the message names.
        const auto [at, fresh] = seen.emplace(levelgen::Draft::FromBalls(content.balls).LayoutKey(), n);
        EXPECT_TRUE(fresh) << "level " << n << " is level " << at->second << " turned, mirrored or recoloured";
    }
}
