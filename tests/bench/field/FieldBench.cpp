// Field queries and map loading at the sizes a level reaches.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "game/data/StaticDataMgr.h"
#include "game/field/Ball.h"
#include "game/field/BallCenter.h"
#include "game/field/GameMap.h"
#include "game/field/MapFile.h"
#include "scenes/prefabs/BallPrefabs.h"

using namespace game;

namespace {

// Starts a headless engine for one benchmark and shuts it down at the end of the scope. It must be
// declared before any map is made, since maps are engine objects.
struct World {
    World() {
        engine::Log::SetConsoleEnabled(false);
        engine::Engine::Init({.headless = true});
        // Stored under this name so that a lookup of it finds a texture in memory.
        engine::Resources::Store<engine::Texture>("Balls/Rand", engine::Texture::Create(40, 40));
        scenes::RegisterBallPrefabs();
        StaticData::LevelData level;
        level.mID = 1;
        level.mBallColorCount = 5;
        StaticData::StaticDataMgr::mInstance().mLevelDataMap.Add(level);
    }
    ~World() { engine::Engine::Shutdown(); }
};

// The first `count` slots, layer by layer.
std::vector<BallSignificantData> Slots(int count) {
    // Layer L has six parts of L + 2 slots, so the layers hold 12, 18, 24 and so on. A count of
    // 400 fills layers 0 to 9, which hold 390, and puts ten balls in layer 10. Colours run from 1
    // to 5, the level's colour count: L 2, P 1, I 3 gives 1 + 6 % 5 = 2.
    std::vector<BallSignificantData> out;
    for (int L = 0; static_cast<int>(out.size()) < count; ++L)
        for (int P = 0; P < 6; ++P)
            for (int I = 0; I <= L + 1 && static_cast<int>(out.size()) < count; ++I)
                out.push_back({EBallType::Color, static_cast<EColorType>(1 + (L + P + I) % 5), L, P, I});
    return out;
}

GameMap* NewMap(int balls) {
    auto* map = engine::GameObject::Create("GameMap")->AddComponent<GameMap>();
    map->LoadMapText("1", MapFile::Write({0, 0, 0}, Slots(balls)));
    return map;
}

void BM_GetBallIDByPosition(benchmark::State& state) {
    World world;
    GameMap* map = NewMap(0);
    // The turned centre makes the queries run on a field that is not lined up with the world axes.
    map->GetCenter()->transform()->SetEulerAngles({0, 0, 23});
    // Reaches two ball widths past the searched layers, so the samples are not limited to the
    // searched area.
    const float extent = GameMap::BallDiameter() * (GameMap::kSearchLayers + 2);
    std::vector<engine::Vec3> points;
    for (int i = 0; i < 256; ++i)
        points.push_back({engine::Random::Range(-extent, extent), engine::Random::Range(-extent, extent), 0});
    size_t n = 0;
    // The mask wraps the index at 256 points, so n = 256 reads point 0 again. The points are made
    // beforehand to keep random numbers out of the timing.
    for (auto _ : state) benchmark::DoNotOptimize(map->GetBallIDByPosition(points[n++ & 255]));
}
BENCHMARK(BM_GetBallIDByPosition);

// Removes slots 0 to 6 in three of the six parts of layer 5, which is 21 of its 42 balls, then
// times the search alone.
void BM_GetUnlinkedBalls400(benchmark::State& state) {
    World world;
    GameMap* map = NewMap(400);
    // Cut a ring so that a part of the field is unlinked, as after a burst.
    for (int P = 0; P < 3; ++P)
        for (int I = 0; I <= 6; ++I) map->DeleteBall(5, P, I);
    for (auto _ : state) benchmark::DoNotOptimize(map->GetUnlinkedBalls());
}
BENCHMARK(BM_GetUnlinkedBalls400);

void BM_LoadMap400(benchmark::State& state) {
    World world;
    auto* map = engine::GameObject::Create("GameMap")->AddComponent<GameMap>();
    // Written once before the loop, so only loading is timed and not the making of the text.
    const std::string text = MapFile::Write({0, 0, 0}, Slots(400));
    for (auto _ : state) {
        map->LoadMapText("1", text);
        // The clock stops here because the step also runs a whole engine frame, which is not part
        // of loading.
        state.PauseTiming();
        engine::Engine::Step(1.0f / 60.0f);  // the old field's objects go at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadMap400)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
