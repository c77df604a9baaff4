#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Hands a URL to the desktop's browser through xdg-open, started directly (never through a shell),
// so the URL is one argument whatever characters it holds.
class OpenUrl {
public:
    // Receives the argument vector instead of launching; returns whether the launch worked.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // False (logged) for a refused URL or a failed launch.
    static bool Open(std::string_view url);

    // http://, https:// with a host, or mailto: with an address; no spaces or control characters.
    static bool IsAllowed(std::string_view url);

    // Tests capture the command here; an empty function restores the real launcher.
    static void SetLauncher(Launcher launcher);
};

}  // namespace engine
