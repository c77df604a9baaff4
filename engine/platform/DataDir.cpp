/*
 * Works out the data directory and, on request, creates it and checks that it can be used. Path
 * goes through the sources afresh on each call, so a changed override or environment shows at
 * once. The override and the list of failures already logged share one mutex, which Path and
 * Ensure take separately and hold briefly.
 */
#include "engine/platform/DataDir.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view kAppFolder = "orbvortex";

struct DataDirState {
    std::mutex mutex;
    std::filesystem::path override;
    std::set<std::filesystem::path> reported;  // paths whose failure was already logged
};

// Built on first use, so it is ready even when called while other static objects are being
// initialised.
DataDirState& State() {
    static DataDirState state;
    return state;
}

std::filesystem::path HomeDir() {
    // A HOME that is unset or relative is passed over for the user's entry in the password
    // database; if that has no absolute path either, the result is empty.
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') return pw->pw_dir;
    return {};
}

}  // namespace

void DataDir::SetOverride(const std::filesystem::path& path) {
    std::lock_guard lock(State().mutex);
    State().override = path;
}

std::filesystem::path DataDir::Path() {
    {
        std::lock_guard lock(State().mutex);
        if (!State().override.empty()) return State().override;
    }
    if (Settings::IsOverridden(Settings::kDataDir)) return Settings::Get(Settings::kDataDir, "");
    // Relative XDG paths are invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / kAppFolder;
    std::filesystem::path home = HomeDir();
    // With no home known, the path is relative and so depends on the working directory.
    if (home.empty()) return std::filesystem::path(".local/share") / kAppFolder;
    return home / ".local/share" / kAppFolder;
}

std::filesystem::path DataDir::File(std::string_view name) { return Path() / std::filesystem::path(name); }

std::optional<std::filesystem::path> DataDir::Ensure() {
    std::filesystem::path dir = Path();
    std::error_code ec;
    // An existing directory is not an error here, so repeated calls are fine.
    std::filesystem::create_directories(dir, ec);
    std::string problem;
    if (ec) {
        problem = ec.message();
    } else if (!std::filesystem::is_directory(dir, ec)) {
        problem = "not a directory";
    } else if (access(dir.c_str(), W_OK | X_OK) != 0) {
        // Making files in a directory takes both write and search permission, hence the two access
        // bits.
        problem = "not writable";
    }
    if (problem.empty()) return dir;

    // Locked only now because Path takes the same non-recursive mutex.
    std::lock_guard lock(State().mutex);
    if (State().reported.insert(dir).second)
        Log::Error("DataDir: cannot use data directory " + dir.string() + ": " + problem);
    return std::nullopt;
}

}  // namespace engine
