// Frames of the real game scene, drawn by the software renderer at two window sizes and headless
// with the null renderer, and whole levels played by script. Every frame benchmark reports the heap
// allocations of a steady frame; OV_TRACE_ALLOCATIONS=N prints where the first N of them come from.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Http.h"
#include "engine/render/RenderSystem.h"
#include "scenes/SceneRegistry.h"
#include "scenes/runner/HeadlessGame.h"
#include "scenes/runner/ScenarioRunner.h"

namespace {

std::atomic<int64_t> gAllocations{0};
// Call stacks still to print; only while frames are measured.
std::atomic<int> gTraceLeft{0};
std::atomic<bool> gMeasuring{false};

void Count() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (!gMeasuring || gTraceLeft.load(std::memory_order_relaxed) <= 0) return;
    gMeasuring = false;  // what the trace itself allocates is not traced
    gTraceLeft.fetch_sub(1, std::memory_order_relaxed);
    void* frames[12];
    const int n = backtrace(frames, 12);
    std::fputs("allocation:\n", stderr);
    backtrace_symbols_fd(frames + 2, n - 2, STDERR_FILENO);
    gMeasuring = true;
}

}  // namespace

// Counting replacements of the global allocation functions, over malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    Count();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Played offline: the time server's retries run on a thread of their own, not in the frame loop.
struct Headless {
    fs::path dir;
    std::unique_ptr<HeadlessGame> game;
    Headless() {
        dir = fs::temp_directory_path() / ("ov-bench-play-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Log::SetConsoleEnabled(false);
        Http::SetOffline(true);
        game = std::make_unique<HeadlessGame>(dir.string(), 3, OV_RESOURCE_DIR);
    }
    ~Headless() {
        game.reset();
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
                if (layer == 6 && index % 4 == 0) continue;
                if (!balls.empty()) balls += ",";
                balls += "{\"BallType\":0,\"ColorType\":" + std::to_string(1 + (n++ / 3) % 4) + ",\"Layer\":" +
                         std::to_string(layer) + ",\"Phase\":" + std::to_string(phase) +
                         ",\"Index\":" + std::to_string(index) + "}";
            }
    return "{\"Center\":{\"Position\":[0.0,0.0,0.0]},\"BallList\":[" + balls + "]}";
}

enum class Field { Level1, Balls200 };

// The level waits for its first shot; the frames measured are the still play screen with the
// field turning and the effects running, as a player sees it before aiming. The first ten seconds
// fill the caches that keep their storage (copies of still art, tween states, scratch lists).
void RunFrames(benchmark::State& state, Field field, RenderMode mode, int width, int height) {
    Headless h;
    if (mode != RenderMode::Null && !RenderSystem::Init(mode, width, height)) {
        state.SkipWithError("no software renderer");
        return;
    }
    if (field == Field::Balls200) {
        std::string map = BigMap();
        Resources::SetBytesOverride("Map/1", std::vector<uint8_t>(map.begin(), map.end()));
    }
    SceneRegistry::OpenLevel(1);
    for (int i = 0; i < 600; ++i) Engine::Step(1 / 60.f);
    if (const char* trace = std::getenv("OV_TRACE_ALLOCATIONS")) gTraceLeft = std::atoi(trace);
    int64_t frames = 0;
    const int64_t before = gAllocations.load(std::memory_order_relaxed);
    gMeasuring = true;
    for (auto _ : state) {
        Engine::Step(1 / 60.f);
        ++frames;
    }
    gMeasuring = false;
    const int64_t allocations = gAllocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    if (const char* shot = std::getenv("OV_BENCH_SHOT"))
        RenderSystem::Screenshot(std::string(shot) + "-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
}

void BM_SoftwareFrameLevel1_640x960(benchmark::State& s) { RunFrames(s, Field::Level1, RenderMode::Software, 640, 960); }
void BM_SoftwareFrame200Balls_640x960(benchmark::State& s) { RunFrames(s, Field::Balls200, RenderMode::Software, 640, 960); }
void BM_SoftwareFrameLevel1_1080x1620(benchmark::State& s) { RunFrames(s, Field::Level1, RenderMode::Software, 1080, 1620); }
void BM_NullFrameLevel1(benchmark::State& s) { RunFrames(s, Field::Level1, RenderMode::Null, 640, 960); }
void BM_NullFrame200Balls(benchmark::State& s) { RunFrames(s, Field::Balls200, RenderMode::Null, 640, 960); }

BENCHMARK(BM_SoftwareFrameLevel1_640x960)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SoftwareFrame200Balls_640x960)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SoftwareFrameLevel1_1080x1620)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NullFrameLevel1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NullFrame200Balls)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
