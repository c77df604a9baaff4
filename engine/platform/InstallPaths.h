#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Where an installed program finds what it ships with. Programs are installed as PREFIX/bin/NAME,
// their private helpers as PREFIX/libexec/orbvortex/NAME and the resources in
// PREFIX/share/orbvortex/resources; a program run from its build tree uses the build's folders.
class InstallPaths {
public:
    // The folder of the running program; empty when the system cannot tell.
    static std::filesystem::path ExecutableDir();

    // The packaged resource root, in order: $ORBVORTEX_RESOURCES, the installed layout around the
    // program in `exeDir` (when it holds resources), `buildTreeRoot`.
    static std::string ResourceRoot(const std::string& buildTreeRoot,
                                    const std::filesystem::path& exeDir = ExecutableDir());

    // The helper program `name` of the installed layout around `exeDir`, else `buildTreePath`.
    static std::string HelperProgram(const std::string& name, const std::string& buildTreePath,
                                     const std::filesystem::path& exeDir = ExecutableDir());
};

}  // namespace engine
