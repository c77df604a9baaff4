// Loading all seven tables (budget: 2 ms), from bytes already in memory so that only decryption
// and parsing are measured.
#include "engine/core/Log.h"
#include "game/data/BinaryWriter.h"
#include "game/data/FileDes.h"
#include "game/data/StaticDataMgr.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

using namespace StaticData;
using Bytes = std::vector<uint8_t>;

// Each name is both the file stem under "Xml/" and the key for the generated tables, so both
// benchmarks serve the same seven paths.
const char* const kKinds[] = {"Guide", "IAP", "Item", "Level", "Lock", "Strings", "TaskStep"};

// The loader owns the map and hands out a copy of the bytes on each request, so that copy is part
// of the measured time. An unknown path gives nullopt.
void ServeFromMemory(std::map<std::string, Bytes> files) {
    StaticDataMgr::SetBytesLoader([files = std::move(files)](std::string_view path) -> std::optional<Bytes> {
        auto it = files.find(std::string(path));
        if (it == files.end()) return std::nullopt;
        return it->second;
    });
}

// Logging is off during the loop so console output does not distort the times, and comes back on
// afterwards.
void Run(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        // A new manager each round means every pass loads from nothing; its construction and
        // destruction are timed too.
        StaticDataMgr mgr;
        if (!mgr.LoadData()) state.SkipWithError("the tables did not load");
        benchmark::DoNotOptimize(mgr.mStringsDataMap.size());
    }
    engine::Log::SetConsoleEnabled(true);
}

void BM_LoadShippedTables(benchmark::State& state) {
    std::map<std::string, Bytes> files;
    for (const char* kind : kKinds) {
        const std::string path = std::string("Xml/") + kind + ".bytes";
        std::ifstream in(std::filesystem::path(OV_RESOURCE_DIR) / path, std::ios::binary);
        // A file that cannot be opened still gets an entry, with no bytes in it. Reading happens
        // before the timed loop.
        files[path] = Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    ServeFromMemory(std::move(files));
    Run(state);
}
BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMicrosecond);

// A content-complete game: 300 levels and 300 texts (the shipped tables scaled to the full level count).
void BM_LoadLargeTables(benchmark::State& state) {
    // One writer per table: each WriteToStream call below adds its record to the same writer, so
    // the 300 levels end up in a single "Level" table.
    std::map<std::string, BinaryWriter> plain;
    for (uint16_t n = 1; n <= 300; ++n) {
        LevelData l;
        l.mID = n;
        l.mStarBallCntRatio = {0.8f, 0.5f, 0.2f};
        l.mMapName = "Bg1";
        l.WriteToStream(plain["Level"]);
    }
    for (uint16_t n = 1; n <= 300; ++n) {
        StringsData s;
        s.mID = n;
        s.mRefName = "Text_" + std::to_string(n);
        s.mStrings = {std::string(40, 'e'), std::string("收集足够的星星来开启下一段关卡。"), std::string("收集足夠的星星來開啟下一段關卡。")};
        s.WriteToStream(plain["Strings"]);
    }
    TaskStepData t;
    t.mID = 1;
    t.WriteToStream(plain["TaskStep"]);
    std::map<std::string, Bytes> files;
    // Kinds with no records above, such as "Guide", get an empty writer from the map lookup, so
    // all seven paths are still served.
    for (const char* kind : kKinds)
        files[std::string("Xml/") + kind + ".bytes"] = StaticDataTool::FileDes::EncryptData(plain[kind].Bytes());
    ServeFromMemory(std::move(files));
    Run(state);
}
BENCHMARK(BM_LoadLargeTables)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
