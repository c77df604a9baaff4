#include "engine/core/Log.h"
#include "engine/platform/OpenUrl.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

using engine::LogLevel;
using engine::OpenUrl;

namespace {

// The launcher holds a pointer to this object, so it must stay where it was built until its
// destructor clears the launcher. Returning true reports a successful start.
struct Captured {
    std::vector<std::vector<std::string>> calls;
    Captured() {
        OpenUrl::SetLauncher([this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return true;
        });
    }
    ~Captured() { OpenUrl::SetLauncher({}); }
};

}  // namespace

// Besides foreign schemes this covers allowed schemes with nothing after them, spaces and line
// breaks inside the address, and "-help", which xdg-open could take for an option.
TEST(OpenUrl, RefusesAnythingButWebAndMailAddresses) {
    Captured captured;
    for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://host/", "mailto:", "http://",
                            "http://a b/", "https://a\nb/", "-help", "xdg-open", "smb://share/x",
                            "http:/one-slash"}) {
        SCOPED_TRACE(url);
        // A new capture for each address shows that this very refusal was logged, not an earlier
        // one.
        engine::LogCapture cap;
        EXPECT_FALSE(OpenUrl::Open(url));
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "OpenUrl: refused"));
    }
    EXPECT_TRUE(captured.calls.empty());
    EXPECT_TRUE(OpenUrl::Open("mailto:support@example.com?subject=Orb%20Vortex"));
    EXPECT_TRUE(OpenUrl::Open("HTTPS://example.com/store"));
    EXPECT_EQ(captured.calls.size(), 2u);
}

TEST(OpenUrl, ShellCharactersStayInsideOneArgument) {
    Captured captured;
    const std::string url = "https://example.com/s?a=1&b=$(reboot);`id`|cat>x'\"*";
    ASSERT_TRUE(OpenUrl::Open(url));
    ASSERT_EQ(captured.calls.size(), 1u);
    // The whole address arrives unchanged as the single argument after the program name.
    EXPECT_EQ(captured.calls[0], (std::vector<std::string>{"xdg-open", url}));
}

TEST(OpenUrl, LaunchesXdgOpenWithoutAShell) {
    ovtest::TestDir dir;
    // The script writes to a temporary name and renames it, so once this file exists it is
    // complete.
    const auto out = dir / "args.txt";
    // Would appear if a shell ever evaluated the address.
    const auto pwned = dir / "pwned";
    // A stand-in xdg-open that records how many arguments it got and the first one.
    ovtest::WriteAll(dir / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() +
                                           ".tmp' && mv '" + out.string() + ".tmp' '" + out.string() + "'\n");
    chmod((dir / "xdg-open").c_str(), 0755);
    ovtest::ScopedEnv path("PATH", dir.Path().string() + ":/usr/bin:/bin");

    // ${IFS} would give a shell its separator without a space in the address, which Open would
    // refuse.
    const std::string url = "https://example.com/?q=1;touch${IFS}" + pwned.string() + "&r=$(touch${IFS}" +
                            pwned.string() + ")";
    ASSERT_TRUE(OpenUrl::Open(url));
    // Open can return before the script has finished, so this waits up to five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ovtest::ReadAll(out), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(pwned));
}

TEST(OpenUrl, MissingLauncherIsLogged) {
    ovtest::TestDir dir;
    ovtest::ScopedEnv path("PATH", dir.Path().string());
    engine::LogCapture cap;
    EXPECT_FALSE(OpenUrl::Open("https://example.com/"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "OpenUrl: could not start xdg-open"));
}
