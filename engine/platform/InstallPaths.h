#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Where an installed program finds what it ships with. A program installed under PREFIX/bin keeps its
// resources in PREFIX/share/orbvortex/resources; one run from its build tree uses the build's folder.
class InstallPaths {
public:
    // The folder of the running program; empty when the system cannot tell.
    static std::filesystem::path ExecutableDir();

    // The packaged resource root, in order: $ORBVORTEX_RESOURCES, the installed layout beside the
    // program in `exeDir` (when it holds resources), `buildTreeRoot`.
    static std::string ResourceRoot(const std::string& buildTreeRoot,
                                    const std::filesystem::path& exeDir = ExecutableDir());
};

}  // namespace engine
