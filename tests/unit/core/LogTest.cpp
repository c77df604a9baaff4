/*
 * Checks that the console level does not thin out what the file and the capture receive, and that
 * failing to open a file leaves logging usable. Log's settings are static and shared by both
 * tests, so the first one closes its file and sets the console level back to Info.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

using engine::Log;
using engine::LogLevel;

namespace {

// A file that cannot be opened yields an empty string, not an error.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(LogTest, TheFileKeepsEveryLineWhileTheConsoleShowsOnlyWarningsAndErrors) {
    // The process id keeps test runs going on side by side from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("ov-log-" + std::to_string(::getpid()) + ".log");
    ASSERT_TRUE(Log::OpenFile(path.string()));
    Log::SetConsoleLevel(LogLevel::Warning);
    engine::LogCapture capture;  // sinks see every line whatever the console shows
    Log::Info("Map Loaded:7");
    Log::Warning("Unable to read Net Time");
    Log::Error("Render:Cannot start the renderer");
    Log::CloseFile();
    Log::SetConsoleLevel(LogLevel::Info);
    EXPECT_EQ(capture.Lines().size(), 3u);
    const std::string text = ReadAll(path);
    EXPECT_NE(text.find("[info] Map Loaded:7"), std::string::npos) << text;
    EXPECT_NE(text.find("[warning] Unable to read Net Time"), std::string::npos) << text;
    EXPECT_NE(text.find("[error] Render:Cannot start the renderer"), std::string::npos) << text;
    // Lines after closing stay out of the file.
    Log::Info("after");
    EXPECT_EQ(ReadAll(path).find("after"), std::string::npos);
    std::filesystem::remove(path);
}

TEST(LogTest, AFileThatCannotBeMadeIsSaidAndChangesNothing) {
    // A plain file where the folder should be.
    const auto blocker = std::filesystem::temp_directory_path() / ("ov-log-blocker-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of this statement, so the plain file is complete
    // before OpenFile tries to use it as a folder.
    std::ofstream(blocker) << "x";
    engine::LogCapture capture;
    EXPECT_FALSE(Log::OpenFile((blocker / "orbvortex.log").string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Cannot write the log file"));
    Log::Info("still fine");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "still fine"));
    std::filesystem::remove(blocker);
}

}  // namespace
