#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "engine/platform/InstallPaths.h"

using engine::InstallPaths;
namespace fs = std::filesystem;

namespace {

// A prefix laid out as `cmake --install` does: PREFIX/bin and PREFIX/share/orbvortex/resources.
struct Prefix {
    ovtest::TestDir dir;
    fs::path bin = dir / "bin";
    fs::path resources = dir / "share/orbvortex/resources";
    Prefix(bool withManifest) {
        fs::create_directories(bin);
        fs::create_directories(resources);
        if (withManifest) std::ofstream(resources / "assets-manifest.txt") << "Balls/Red 40x40\n";
    }
};

TEST(InstallPathsTest, ResourceRootPrefersTheEnvironmentThenTheInstalledLayoutThenTheBuildTree) {
    ovtest::ScopedEnv noEnv("ORBVORTEX_RESOURCES", std::nullopt);
    Prefix installed(true);
    EXPECT_EQ(InstallPaths::ResourceRoot("/build/resources", installed.bin), installed.resources.string());

    Prefix unfinished(false);  // an install whose art never arrived is not a resource root
    EXPECT_EQ(InstallPaths::ResourceRoot("/build/resources", unfinished.bin), "/build/resources");
    EXPECT_EQ(InstallPaths::ResourceRoot("/build/resources", fs::path()), "/build/resources");

    ovtest::ScopedEnv env("ORBVORTEX_RESOURCES", std::string("/elsewhere"));
    EXPECT_EQ(InstallPaths::ResourceRoot("/build/resources", installed.bin), "/elsewhere");
}

TEST(InstallPathsTest, ExecutableDirIsTheFolderOfThisProgram) {
    fs::path dir = InstallPaths::ExecutableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::is_directory(dir));
}

}  // namespace
