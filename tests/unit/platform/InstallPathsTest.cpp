/*
 * Checks how the program finds its resources and helper programs from the folder it runs in.
 * Prefix builds a small install tree in a temporary directory, and the tests pass its bin or
 * libexec folder as the program's location together with a build-tree path to fall back on. The
 * manifest decides whether an installed resource folder counts, and the permission to execute
 * decides whether an installed helper does.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "engine/platform/InstallPaths.h"

using engine::InstallPaths;
namespace fs = std::filesystem;

namespace {

// A prefix laid out as `cmake --install` does: PREFIX/bin, PREFIX/libexec/orbvortex and
// PREFIX/share/orbvortex/resources.
struct Prefix {
    // Must stay the first member: the paths below are initialised from it in declaration order.
    ovtest::TestDir dir;
    fs::path bin = dir / "bin";
    fs::path libexec = dir / "libexec/orbvortex";
    fs::path resources = dir / "share/orbvortex/resources";
    Prefix(bool withManifest) {
        fs::create_directories(bin);
        fs::create_directories(libexec);
        fs::create_directories(resources);
        if (withManifest) std::ofstream(resources / "assets-manifest.txt") << "Balls/Red 40x40\n";
    }
    // The file is written before its permissions are set, because a file with read permission
    // alone could not be opened for writing by an ordinary user.
    fs::path Helper(const std::string& name, fs::perms perms) const {
        const fs::path p = libexec / name;
        std::ofstream(p) << "#!/bin/sh\n";
        fs::permissions(p, perms);
        return p;
    }
};

TEST(InstallPathsTest, ResourceRootPrefersTheEnvironmentThenTheInstalledLayoutThenTheBuildTree) {
    // Keeps a value from the surrounding environment out of the first checks, since it would win
    // over everything else.
    ovtest::ScopedEnv noEnv("ORBVORTEX_RESOURCES", std::nullopt);
    Prefix installed(true);
    EXPECT_EQ(InstallPaths::ResourceRoot("/build/resources", installed.bin), installed.resources.string());

    Prefix unfinished(false);  // an install whose art never arrived is not a resource root
    EXPECT_EQ(InstallPaths::ResourceRoot("/build/resources", unfinished.bin), "/build/resources");
    // An empty path stands for a program folder that could not be found.
    EXPECT_EQ(InstallPaths::ResourceRoot("/build/resources", fs::path()), "/build/resources");

    // A helper in libexec/orbvortex finds the same resources.
    EXPECT_EQ(InstallPaths::ResourceRoot("/build/resources", installed.libexec), installed.resources.string());

    // The test creates nothing at this place, so the variable's value is expected back as it
    // stands, even with a complete install at hand.
    ovtest::ScopedEnv env("ORBVORTEX_RESOURCES", std::string("/elsewhere"));
    EXPECT_EQ(InstallPaths::ResourceRoot("/build/resources", installed.bin), "/elsewhere");
}

TEST(InstallPathsTest, AHelperProgramIsTheInstalledOneWhenItCanRun) {
    Prefix installed(true);
    const fs::path helper = installed.Helper("levelcheck", fs::perms::owner_all);
    // Present but without execute permission, so the lookup has to fall back to the build path as
    // if it were not installed.
    installed.Helper("stale", fs::perms::owner_read);
    struct Case {
        const char* what;
        std::string name;
        fs::path exeDir;
        std::string expected;
    };
    // An installed helper is found both from bin and from its own folder, which lets one helper
    // start another.
    const Case cases[] = {
        {"from bin", "levelcheck", installed.bin, helper.string()},
        {"from beside it", "levelcheck", installed.libexec, helper.string()},
        {"not installed", "other", installed.bin, "/build/other"},
        {"not executable", "stale", installed.bin, "/build/stale"},
        {"program dir unknown", "levelcheck", fs::path(), "/build/levelcheck"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstallPaths::HelperProgram(c.name, "/build/" + c.name, c.exeDir), c.expected) << c.what;
}

TEST(InstallPathsTest, ExecutableDirIsTheFolderOfThisProgram) {
    fs::path dir = InstallPaths::ExecutableDir();
    // An empty path would mean that the lookup failed, and it ends the test before the directory
    // check.
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::is_directory(dir));
}

}  // namespace
