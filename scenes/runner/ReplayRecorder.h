#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// Records each level played — from the first frame of a "Game" scene until that scene is left or the
// program ends — as a Replay. With a file named, the first level goes there and later ones beside it
// (play.json, play-2.json, play-3.json …); while "keep replays" is on, each level also goes into the
// data folder's replays/, which keeps the newest 20.
class ReplayRecorder {
public:
    static constexpr std::string_view kKeepReplaysKey = "KeepReplays";
    static constexpr size_t kKeptReplays = 20;

    // The stored "keep replays" setting (off unless set).
    static bool KeepReplays();
    static void SetKeepReplays(bool on);

    // From now on; `file` empty: only the setting decides. Expects the engine and the scenes up.
    static void Install(const std::string& file);
    // Writes the level being recorded, if any, and stops recording. Before the engine shuts down.
    static void Finish();

    // <data folder>/replays
    static std::filesystem::path ArchiveDir();
    // Deletes the oldest replays of `dir` until `keep` are left; replays sort by name, oldest first.
    static void Prune(const std::filesystem::path& dir, size_t keep);
    // The file of the n-th level recorded under the name `file` (n from 1).
    static std::filesystem::path NumberedPath(const std::filesystem::path& file, int n);
};
