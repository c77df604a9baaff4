#pragma once
#include <cstdint>
#include <string>

// The whole game brought up without window or sound device, for tests, benchmarks and tools: the engine
// at fixed frames with `seed`, progress kept in `dataDir`, the packaged resources, every scene registered
// and the global objects root started. One at a time per process.
class HeadlessGame {
public:
    HeadlessGame(const std::string& dataDir, uint64_t seed, const std::string& resourceRoot);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Ends the current run and begins a new one with `seed` and the progress in `dataDir`, as a new
    // HeadlessGame would, but keeps what was loaded from the resources (a tool playing many runs in
    // one process pays for that once).
    void Restart(const std::string& dataDir, uint64_t seed);

private:
    static void BeginRun(const std::string& dataDir, uint64_t seed);
    static void EndRun();
};
