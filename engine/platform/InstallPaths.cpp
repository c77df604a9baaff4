/*
 * Works out where resources and helper programs lie from the folder the executable sits in.
 * ExecutableDir supplies that folder; ResourceRoot and HelperProgram turn it into the install
 * prefix, test for the wanted file there and otherwise hand back the build-tree path without
 * checking it.
 */
#include "engine/platform/InstallPaths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// PREFIX of a program installed as PREFIX/bin/NAME or PREFIX/libexec/orbvortex/NAME.
fs::path Prefix(const fs::path& exeDir) {
    // Two levels up from /usr/libexec/orbvortex and one level up from /usr/bin both give /usr.
    if (exeDir.filename() == "orbvortex" && exeDir.parent_path().filename() == "libexec")
        return exeDir.parent_path().parent_path();
    return exeDir.parent_path();
}

}  // namespace

fs::path InstallPaths::ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

std::string InstallPaths::ResourceRoot(const std::string& buildTreeRoot, const fs::path& exeDir) {
    // An empty variable counts as unset; a non-empty one wins without a check for the manifest.
    if (const char* env = std::getenv("ORBVORTEX_RESOURCES"); env && *env) return env;
    if (!exeDir.empty()) {
        fs::path installed = Prefix(exeDir) / "share" / "orbvortex" / "resources";
        std::error_code ec;
        // The manifest is written last by the art step: a folder without it is no resource root.
        if (fs::is_regular_file(installed / "assets-manifest.txt", ec)) return installed.string();
    }
    return buildTreeRoot;
}

std::string InstallPaths::HelperProgram(const std::string& name, const std::string& buildTreePath, const fs::path& exeDir) {
    if (!exeDir.empty()) {
        const fs::path helper = Prefix(exeDir) / "libexec" / "orbvortex" / name;
        std::error_code ec;
        // A helper that is present but not executable by this user also falls back to the build
        // tree.
        if (fs::is_regular_file(helper, ec) && ::access(helper.c_str(), X_OK) == 0) return helper.string();
    }
    return buildTreePath;
}

}  // namespace engine
