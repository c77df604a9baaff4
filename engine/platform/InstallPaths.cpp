#include "engine/platform/InstallPaths.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

fs::path InstallPaths::ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

std::string InstallPaths::ResourceRoot(const std::string& buildTreeRoot, const fs::path& exeDir) {
    if (const char* env = std::getenv("ORBVORTEX_RESOURCES"); env && *env) return env;
    if (!exeDir.empty()) {
        fs::path installed = exeDir.parent_path() / "share" / "orbvortex" / "resources";
        std::error_code ec;
        // The manifest is written last by the art step: a folder without it is no resource root.
        if (fs::is_regular_file(installed / "assets-manifest.txt", ec)) return installed.string();
    }
    return buildTreeRoot;
}

}  // namespace engine
