#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// Where the program keeps what it writes (the preference store). In order of precedence:
// SetOverride (the --data-dir flag), $ORBVORTEX_DATA_DIR, $XDG_DATA_HOME/orbvortex,
// $HOME/.local/share/orbvortex.
class DataDir {
public:
    // An empty path removes the override.
    static void SetOverride(const std::filesystem::path& path);

    // The directory as configured now; it may not exist yet.
    static std::filesystem::path Path();

    // Creates the directory when missing. nullopt when it cannot be created or is not a writable
    // directory; that is logged once per path, and callers carry on without it.
    static std::optional<std::filesystem::path> Ensure();

    // Path() / name, without creating anything.
    static std::filesystem::path File(std::string_view name);
};

}  // namespace engine
