/*
 * Parses the arguments and answers what needs no engine: a bad argument ends with 2 and the usage
 * on stderr, while help and version go to stdout and end with 0. Other runs return the exit code
 * of Runtime::Run.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "Runtime.h"
#include "game/data/VersionInfo.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = AppOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "orbvortex: %s\n%s", error.c_str(), AppOptions::Usage());
        return 2;
    }
    if (options->showHelp) {
        std::fputs(AppOptions::Usage(), stdout);
        return 0;
    }
    if (options->showVersion) {
        const auto& channel = StaticData::VersionInfo::CurChannelInfo();
        std::printf("orbvortex %s (build %d, %s)\n", channel.mVersion.c_str(), channel.mBuildVersion, channel.mName.c_str());
        return 0;
    }
    return Runtime::Run(*options);
}
