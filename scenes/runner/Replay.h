#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/InputTape.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/scene/ScreenSwitchBlackout.h"

// One recorded level: the build and map it was played on, the state the level started from (seed,
// clocks, curtain, the player's stored values, what input held) and every frame's length and input,
// with the report the play ended in. Stored as JSON.
struct Replay {
    static constexpr std::string_view kFormat = "orbvortex-replay";
    static constexpr int kVersion = 1;
    // Bounds on what a replay file may hold: it comes from outside.
    static constexpr size_t kMaxFileBytes = size_t{256} << 20;
    static constexpr size_t kMaxFrames = size_t{60} * 60 * 60 * 4;  // four hours at 60 frames a second
    static constexpr size_t kMaxEvents = size_t{8} << 20;
    static constexpr size_t kMaxPrefs = 100000;
    static constexpr int kMaxNesting = 8;

    std::string build;
    uint64_t seed = 0;
    int level = 0;
    uint64_t mapHash = 0;
    int width = 640, height = 960;  // the output's size at the start
    int64_t clockUtc = 0;  // the device clock at the start (binary DateTime)
    int clockOffset = 0;   // the local zone's offset, seconds
    engine::Time::Clocks clocks;
    std::optional<game::ScreenSwitchBlackout::Progress> curtain;
    engine::InputTape::StartState input;
    engine::PlayerPrefs::Snapshot prefs;
    std::vector<engine::InputTape::Frame> frames;
    std::string report;  // the recorded play's report, as ScenarioReport::ToJson wrote it

    std::string ToJson() const;
    // Nullopt with the reason in `error` for anything that is not a whole, sound replay.
    static std::optional<Replay> Parse(std::string_view text, std::string& error);
    static std::optional<Replay> Load(const std::filesystem::path& path, std::string& error);
    // Whether a file's text is a replay rather than a script (a JSON object).
    static bool LooksLikeReplay(std::string_view text);

    // The version of the game and a hash of its packaged tables: what a replay must be played with.
    static std::string CurrentBuild();
    // FNV-1a, 64 bits.
    static uint64_t Hash(std::string_view bytes);
    // The hash of the map `level` plays now; nullopt when it has none.
    static std::optional<uint64_t> MapHash(int level);
    // Why this game cannot play the replay (another build, another map); empty when it can.
    std::string Mismatch() const;

    // At the first frame of a level, before its scene is built: the state it starts from, with the
    // random numbers reseeded with `seed` and fixed steps counted from here.
    static Replay CaptureStart(uint64_t seed);
    // The same moment of the replaying run: takes on that state.
    void ApplyStart() const;
};
