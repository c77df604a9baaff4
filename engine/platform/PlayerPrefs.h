#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The player's encrypted key-value store. Values live in memory and reach the disk only on Save(),
// which writes every changed or deleted key in one SQLite transaction: after a crash the file holds
// either all of a save or none of it. Each value is sealed on its own (see PrefsCipher); a value that
// fails to open reads as absent. A value read with another type than it was stored with reads as
// the default. All operations are thread-safe.
//
// The store opens on first use from <data dir>/prefs.sqlite; Open() points it elsewhere.
class PlayerPrefs {
public:
    static constexpr std::string_view kFileName = "prefs.sqlite";
    static constexpr size_t kMaxKeyBytes = 1024;
    static constexpr size_t kMaxValueBytes = 1 << 20;

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt64(std::string_view key, int64_t value);
    static int64_t GetInt64(std::string_view key, int64_t defaultValue = 0);
    static void SetDouble(std::string_view key, double value);
    static double GetDouble(std::string_view key, double defaultValue = 0.0);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Flushes pending changes. False (logged) when they could not be written; they stay pending.
    static bool Save();

    // Saves and closes the current store, then opens the one at `path` (empty: memory only).
    // False when the file could not be used; the store then works in memory only.
    static bool Open(const std::filesystem::path& path);
    // Saves and closes; the next use opens the default store again.
    static void Close();
    // The file in use; empty while closed or in memory only.
    static std::filesystem::path StorePath();
};

}  // namespace engine
