#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class ChildProcess;
}

namespace game {

// Lets the level checker's bot play a map in the background (a child process of the checker, a few
// seeds) and turns its answer into one line: win rate, mean stars and mean shots.
class MapProver {
public:
    // The checker program; empty: proving is not available.
    static inline std::string sLevelCheckProgram;
    static constexpr int kSeeds = 3;

    MapProver();
    ~MapProver();
    MapProver(const MapProver&) = delete;
    MapProver& operator=(const MapProver&) = delete;

    // Starts a run on the map text as level `level`'s map; false with the reason in `why`.
    bool Start(const std::string& mapText, uint16_t level, const std::string& resourceRoot, std::string& why);
    bool IsRunning() const { return mRunning; }
    // Once the run has ended: the line to show (or why it failed). Nothing while it runs.
    std::optional<std::string> Poll();
    // The line for a checker answer (its JSON), or nothing when the answer cannot be read.
    static std::optional<std::string> Summary(const std::string& json);

private:
    void Cleanup();
    std::unique_ptr<engine::ChildProcess> mProcess;
    std::filesystem::path mScratch;
    bool mRunning = false;
};

}  // namespace game
