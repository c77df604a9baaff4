// Frames of the real game scene: drawn by the software renderer at two window sizes, and headless
// with the null renderer. Every benchmark reports the heap allocations of a steady frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderSystem.h"
#include "scenes/SceneRegistry.h"
#include "scenes/runner/HeadlessGame.h"

namespace {
// Atomic because the replaced operators below serve every thread of the process. Relaxed order is
// enough: only the total matters, and it guards no other data.
std::atomic<int64_t> gAllocations{0};
}  // namespace

// Counting replacements of the global allocation functions, over malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The array forms forward to the single ones, so an array allocation is counted once.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
// Memory from the operators above comes from malloc, so each delete has to end in free. The sized
// forms ignore the size, which free does not need.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;
namespace fs = std::filesystem;

namespace {

// One game with a data directory of its own; the process id in the name keeps two benchmark runs
// at the same time apart.
struct Headless {
    fs::path dir;
    std::unique_ptr<HeadlessGame> game;
    Headless() {
        dir = fs::temp_directory_path() / ("ov-bench-frame-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Log::SetConsoleEnabled(false);
        game = std::make_unique<HeadlessGame>(dir.string(), 3, OV_RESOURCE_DIR);
    }
    ~Headless() {
        // Members are destroyed only after the destructor's body, so without this reset the
        // directory would be removed under a living game.
        game.reset();
        // Overrides outlast the game object; left in place, the big map would also be served to a
        // later Level1 benchmark.
        Resources::ClearBytesOverrides();
        fs::remove_all(dir);
    }
};

// Six full rings and most of the seventh: about 200 balls in four colours.
std::string BigMap() {
    std::string balls;
    int n = 0;
    for (int layer = 0; layer <= 6; ++layer)
        for (int phase = 0; phase < 6; ++phase)
            for (int index = 0; index <= layer + 1; ++index) {
                // Layer 6 has indices 0 to 7 on each side; dropping 0 and 4 leaves 6 * 6 = 36
                // balls. With the 162 of layers 0 to 5 that makes 198.
                if (layer == 6 && index % 4 == 0) continue;
                if (!balls.empty()) balls += ",";
                // n counts only balls written, so colours run in threes: balls 0 to 2 get
                // ColorType 1, balls 3 to 5 get 2, and ball 12 starts again at 1.
                balls += "{\"BallType\":0,\"ColorType\":" + std::to_string(1 + (n++ / 3) % 4) + ",\"Layer\":" +
                         std::to_string(layer) + ",\"Phase\":" + std::to_string(phase) +
                         ",\"Index\":" + std::to_string(index) + "}";
            }
    return "{\"Center\":{\"Position\":[0.0,0.0,0.0]},\"BallList\":[" + balls + "]}";
}

// Level1 plays the packaged map; Balls200 plays the same level with its map bytes replaced by
// BigMap.
enum class Field { Level1, Balls200 };

// The level waits for its first shot; the frames measured are the still play screen with the
// field turning and the effects running, as a player sees it before aiming.
void RunFrames(benchmark::State& state, Field field, RenderMode mode, int width, int height) {
    Headless h;
    if (mode != RenderMode::Null && !RenderSystem::Init(mode, width, height)) {
        state.SkipWithError("no software renderer");
        return;
    }
    if (field == Field::Balls200) {
        std::string map = BigMap();
        // Has to be set before the level opens and loads its map, under the key of the level
        // opened below.
        Resources::SetBytesOverride("Map/1", std::vector<uint8_t>(map.begin(), map.end()));
    }
    SceneRegistry::OpenLevel(1);
    for (int i = 0; i < 180; ++i) Engine::Step(1 / 60.f);  // ready state, map load, queue fill, first draws
    int64_t frames = 0;
    // Read after the warm-up steps, so loading is left out. The count covers the whole process,
    // including allocations other threads make while the loop runs.
    const int64_t before = gAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        Engine::Step(1 / 60.f);
        ++frames;
    }
    const int64_t allocations = gAllocations.load(std::memory_order_relaxed) - before;
    // The guard avoids dividing by zero when the loop ran no frame.
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    if (const char* shot = std::getenv("GAME_FRAME_SHOT"))
        RenderSystem::Screenshot(std::string(shot) + "-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
}

void BM_SoftwareFrameLevel1_640x960(benchmark::State& s) { RunFrames(s, Field::Level1, RenderMode::Software, 640, 960); }
void BM_SoftwareFrame200Balls_640x960(benchmark::State& s) { RunFrames(s, Field::Balls200, RenderMode::Software, 640, 960); }
void BM_SoftwareFrameLevel1_1080x1620(benchmark::State& s) { RunFrames(s, Field::Level1, RenderMode::Software, 1080, 1620); }
void BM_NullFrameLevel1(benchmark::State& s) { RunFrames(s, Field::Level1, RenderMode::Null, 640, 960); }
void BM_NullFrame200Balls(benchmark::State& s) { RunFrames(s, Field::Balls200, RenderMode::Null, 640, 960); }

// Five repetitions with only the aggregates printed, so that one disturbed run does not pass for
// the result.
BENCHMARK(BM_SoftwareFrameLevel1_640x960)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SoftwareFrame200Balls_640x960)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SoftwareFrameLevel1_1080x1620)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NullFrameLevel1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NullFrame200Balls)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
