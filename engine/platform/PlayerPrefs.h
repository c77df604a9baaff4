#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <map>

namespace engine {

// The player's encrypted key-value store. Values live in memory and reach the disk only on Save(),
// which writes every changed or deleted key in one SQLite transaction: after a crash the file holds
// either all of a save or none of it. Each value is sealed on its own (see PrefsCipher); a value that
// fails to open reads as absent. A value read with another type than it was stored with reads as
// the default. All operations are thread-safe.
//
// A row that fails to open is kept as it is: setting it to the default it read as changes nothing, so
// only a value the game really chose replaces it. When most rows fail (the store was sealed under
// another key) nothing is written in that run. After every clean load a copy of the file is kept
// (two generations); a damaged file is moved aside and rebuilt from that copy and from whatever rows
// of the damaged file still open.
//
// The store opens on first use from <data dir>/prefs.sqlite; Open() points it elsewhere.
class PlayerPrefs {
public:
    // A stored value with its type, in the order of the typed getters.
    using Value = std::variant<int32_t, float, bool, std::string, int64_t, double>;
    using Snapshot = std::map<std::string, Value, std::less<>>;

    // How the store came up, for telling the player.
    struct Status {
        bool onDisk = false;        // a file is in use; otherwise values live in memory only
        bool readOnly = false;      // most rows did not open: nothing is written in this run
        bool rebuilt = false;       // the file was damaged and rebuilt from the kept copy or its own rows
        bool startedEmpty = false;  // the file was damaged and nothing of it could be recovered
        int unreadable = 0;         // rows that did not open and are kept untouched
        std::string problem;        // why the file is not used as usual; empty when all is well
    };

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

    // Every readable value (rows that did not open are left out).
    static Snapshot All();
    // Sets every value of `values` (keys and values over the size limits are skipped, logged).
    static void SetAll(const Snapshot& values);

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
    // Opens the store if that has not happened yet.
    static Status GetStatus();
    // The kept copy of the last clean load, newest first.
    static std::filesystem::path GoodCopyPath(const std::filesystem::path& store, int generation);
};

}  // namespace engine
