// No network, or a time server that answers garbage, slowly or not at all: the game plays and saves
// exactly as it does offline.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GameProgram.h"
#include "tests/unit/platform/HttpTestServer.h"
#include "tests/unit/platform/TestSupport.h"

namespace {

using ovtest::HttpTestServer;

struct Played {
    int code = -1;
    std::string report;
    std::string progress;
};

// A won first level on a fixed day, then the stored progress, in a fresh data folder; `network` is
// an option or the environment that sets the network up.
Played PlayLevelOne(const ovtest::TestDir& dir, const std::string& name, const std::string& network) {
    const bool option = network.rfind("--", 0) == 0;
    const std::string data = (dir / name).string();
    const std::string script = (dir / "up.txt").string();
    {
        std::ofstream out(script);
        for (int i = 0; i < 25; ++i) out << "shoot 0 5\n";
    }
    Played p;
    ovtest::Outcome run = ovtest::RunGame("--headless --level 1 --seed 3 --now 2026-12-17T10:00:00Z --script " + script +
                                              " --report " + data + ".json --data-dir " + data +
                                              (option ? " " + network : ""),
                                          option ? "" : network);
    p.code = run.code;
    p.report = ovtest::ReadAll(data + ".json");
    p.progress = ovtest::RunGame("--progress --offline --now 2026-12-17T10:00:00Z --data-dir " + data).output;
    return p;
}

std::string Servers(const std::string& url) {
    return "ORBVORTEX_REACHABLE=1 ORBVORTEX_TIME_SERVER=" + url + " ORBVORTEX_TIME_API=" + url;
}

TEST(NetworkFaults, ChangeNothingButALogLine) {
    ovtest::TestDir dir;
    const Played offline = PlayLevelOne(dir, "offline", "--offline");
    ASSERT_EQ(offline.code, 0);
    ASSERT_NE(offline.report.find("\"result\": \"Win\""), std::string::npos) << offline.report;
    ASSERT_NE(offline.progress.find("\"passedLevel\": 1"), std::string::npos) << offline.progress;

    HttpTestServer garbage("HTTP/1.1 200 OK\r\nDate: yesterday-ish\r\nContent-Length: 9\r\n\r\n{\"date\":[");
    HttpTestServer silent("", HttpTestServer::Mode::Silent);
    struct Case {
        const char* name;
        std::string network;
    };
    const Case cases[] = {
        {"unreachable", "ORBVORTEX_REACHABLE=0"},
        {"garbage", Servers(garbage.Url())},
        {"silent", Servers(silent.Url())},
        {"refused", Servers("http://127.0.0.1:" + std::to_string(HttpTestServer::ClosedPort()) + "/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played p = PlayLevelOne(dir, c.name, c.network);
        EXPECT_EQ(p.code, 0);
        EXPECT_EQ(p.report, offline.report);
        EXPECT_EQ(p.progress, offline.progress);
    }
    EXPECT_GT(garbage.Requests(), 0) << "the servers were asked";
    EXPECT_GT(silent.Requests(), 0);
}

}  // namespace
