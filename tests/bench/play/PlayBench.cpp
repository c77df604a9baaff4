// Frame cost of play on a large field, and whole levels played by script, headless.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "game/field/GameMap.h"
#include "game/flow/GS_Game.h"
#include "scenes/SceneRegistry.h"
#include "scenes/runner/HeadlessGame.h"
#include "scenes/runner/ScenarioRunner.h"

#include <memory>

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Headless {
    fs::path dir;
    Headless() {
        dir = fs::temp_directory_path() / ("ov-bench-play-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Log::SetConsoleEnabled(false);
        game = std::make_unique<HeadlessGame>(dir.string(), 3, OV_RESOURCE_DIR);
    }
    ~Headless() {
        game.reset();
        fs::remove_all(dir);
    }
    std::unique_ptr<HeadlessGame> game;
};

// Six full rings and most of the seventh: about 200 balls in four colours.
std::string BigMap() {
    std::string balls;
    int n = 0;
    for (int layer = 0; layer <= 6; ++layer)
        for (int phase = 0; phase < 6; ++phase)
            for (int index = 0; index <= layer + 1; ++index) {
                if (layer == 6 && index % 4 == 0) continue;
                if (!balls.empty()) balls += ",";
                balls += "{\"BallType\":0,\"ColorType\":" + std::to_string(1 + (n++ / 3) % 4) + ",\"Layer\":" +
                         std::to_string(layer) + ",\"Phase\":" + std::to_string(phase) +
                         ",\"Index\":" + std::to_string(index) + "}";
            }
    return "{\"Center\":{\"Position\":[0.0,0.0,0.0]},\"BallList\":[" + balls + "]}";
}

void BM_PlayFrame200Balls(benchmark::State& state) {
    Headless h;
    std::string map = BigMap();
    Resources::SetBytesOverride("Map/1", std::vector<uint8_t>(map.begin(), map.end()));
    SceneRegistry::OpenLevel(1);
    for (int i = 0; i < 120; ++i) Engine::Step(1 / 60.f);  // ready state, map load, queue fill
    int balls = game::GS_Game::mInstance && game::GS_Game::mInstance->mMap
                    ? game::GS_Game::mInstance->mMap->GetBallCount()
                    : 0;
    for (auto _ : state) Engine::Step(1 / 60.f);
    state.counters["balls"] = balls;
    Resources::ClearBytesOverrides();
}
BENCHMARK(BM_PlayFrame200Balls)->Unit(benchmark::kMicrosecond);

void BM_WholeLevelByScript(benchmark::State& state) {
    Headless h;
    std::string error;
    auto script = ScenarioScript::Parse("shoot 0 3\nshoot -0.6 3\nshoot 0.6 3\nshoot 0 3\nshoot -1.2 3\nshoot 1.2 3\n", error);
    int64_t frames = 0;
    for (auto _ : state) {
        ScenarioOptions o;
        o.level = 2;
        o.script = *script;
        auto report = ScenarioRunner::Run(o, error);
        if (report) frames += report->frames;
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeLevelByScript)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
