/*
 * Tests the clock that takes its time from the Date header of a web server's answer. Parsing and
 * the retry delay are checked as plain functions. The other tests start a manager against a local
 * server, step frames until the time is known, and then look at the time, the log or the number of
 * requests. Requests run in real time while the clock advances with the frames, so the waiting
 * helper does both.
 */
#include <chrono>
#include <string>
#include <thread>

#include "../platform/HttpTestServer.h"
#include "OnlineFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Reachability.h"
#include "game/services/TimeMgr.h"

namespace {

using game::TimeMgr;
using taskstest::At;

struct HeaderCase {
    const char* header;
    bool valid;
    int y, mo, d, h, mi, s;
};

TEST(TimeMgrParse, DateHeaders) {
    // The format is strict: a wrong month name, a missing GMT or comma, a one-digit hour, trailing
    // text and a day that does not exist are refused. The weekday is not compared with the date:
    // 17 December 2026 is a Thursday, yet the first case is valid.
    const HeaderCase cases[] = {
        {"Wed, 17 Dec 2026 14:44:21 GMT", true, 2026, 12, 17, 14, 44, 21},
        {"Thu, 01 Jan 2026 00:00:00 GMT", true, 2026, 1, 1, 0, 0, 0},
        {"Wed, 17 Dek 2026 14:44:21 GMT", false, 0, 0, 0, 0, 0, 0},
        {"Wed, 17 Dec 2026 14:44:21", false, 0, 0, 0, 0, 0, 0},
        {"Wed, 31 Feb 2026 14:44:21 GMT", false, 0, 0, 0, 0, 0, 0},
        {"Wed 17 Dec 2026 14:44:21 GMT", false, 0, 0, 0, 0, 0, 0},
        {"Wed, 17 Dec 2026 1:44:21 GMT", false, 0, 0, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0, 0, 0},
        {"Wed, 17 Dec 2026 14:44:21 GMT trailing", false, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        auto parsed = TimeMgr::ParseDateHeader(c.header);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(*parsed, *engine::DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s));
        }
    }
}

// The delay doubles with each failure, 2 to the power n - 1 seconds: the 5th gives 16 and the 9th
// 256. The 10th would give 512 and is held at 300, and a count of 1000 must come to the same limit
// without overflowing.
TEST(TimeMgrParse, RetryBacksOffToFiveMinutes) {
    EXPECT_EQ(TimeMgr::RetryDelay(1), 1.0);
    EXPECT_EQ(TimeMgr::RetryDelay(2), 2.0);
    EXPECT_EQ(TimeMgr::RetryDelay(5), 16.0);
    EXPECT_EQ(TimeMgr::RetryDelay(9), 256.0);
    EXPECT_EQ(TimeMgr::RetryDelay(10), 300.0);
    EXPECT_EQ(TimeMgr::RetryDelay(1000), 300.0);
}

class TimeMgrTest : public timetest::OnlineTest {
protected:
    TimeMgr* StartMgr(const std::string& url) {
        auto* mgr = Enable<TimeMgr>("TimeMgr", [&](auto& m) { m.mServerUrl = url; });
        Step();
        return mgr;
    }
    // Steps frames, in real time, until the time is known or `seconds` have passed.
    static bool WaitAvailable(double seconds) {
        // Measured on the steady clock, because the game's own clock may be fixed by the test and
        // frame time does not follow real time.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            Step();
            if (TimeMgr::IsAvailable()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

TEST_F(TimeMgrTest, ReadsTheDateHeaderIntoLocalTime) {
    // Eight hours east of UTC, so 14:44:21 GMT must come out as 22:44:21 local time.
    SetClock(At(2026, 12, 17, 9), 8 * 3600);
    ovtest::HttpTestServer server("HTTP/1.1 200 OK\r\nDate: Wed, 17 Dec 2026 14:44:21 GMT\r\nContent-Length: 2\r\n\r\nok");
    engine::LogCapture log;
    StartMgr(server.Url());
    ASSERT_TRUE(WaitAvailable(5));
    EXPECT_EQ(TimeMgr::Now().ToString(), "2026-12-17 22:44:21");
    EXPECT_TRUE(log.Contains("Read Time from Net:2026-12-17 22:44:21"));
    // The request carries a fixed browser identification, and these two parts of it must stay in
    // what is sent.
    EXPECT_NE(server.LastRequest().find("MSIE 6.0"), std::string::npos);
    EXPECT_NE(server.LastRequest().find("Windows NT 5.2"), std::string::npos);
}

TEST_F(TimeMgrTest, NetworkTimeRunsOnAtMostOneSecondPerFrame) {
    ovtest::HttpTestServer server("HTTP/1.1 200 OK\r\nDate: Wed, 17 Dec 2026 14:44:21 GMT\r\nContent-Length: 0\r\n\r\n");
    StartMgr(server.Url());
    ASSERT_TRUE(WaitAvailable(5));
    engine::DateTime start = TimeMgr::Now();
    // A frame adds its time to a remainder but moves the clock on by at most one second. 3.5 gives
    // one second and leaves 2.5; the two empty frames take one more each and leave 0.5, which is
    // too little for the last frame.
    engine::Engine::Step(3.5f);
    EXPECT_EQ(TimeMgr::Now().SecondsSince(start), 1);
    engine::Engine::Step(0.0f);
    engine::Engine::Step(0.0f);
    EXPECT_EQ(TimeMgr::Now().SecondsSince(start), 3);
    engine::Engine::Step(0.0f);
    EXPECT_EQ(TimeMgr::Now().SecondsSince(start), 3) << "the half second left waits for more frame time";
}

TEST_F(TimeMgrTest, GarbageAnswersAreRetriedWithBackOff) {
    ovtest::HttpTestServer server("HTTP/1.1 200 OK\r\nDate: yesterday-ish\r\nContent-Length: 0\r\n\r\n");
    engine::LogCapture log;
    StartMgr(server.Url());
    // 1.5 seconds falls between the second request, about 1 second in, and the third, about 2
    // seconds after that, so the count of 2 below has room on both sides.
    EXPECT_FALSE(WaitAvailable(1.5));
    EXPECT_TRUE(log.Contains("Exception:unreadable Date header: yesterday-ish"));
    EXPECT_EQ(server.Requests(), 2) << "a failed read waits 1 s, then 2 s";
    // The first failure is a warning, the repeats go to the log file only.
    std::vector<engine::LogLevel> levels;
    for (const auto& line : log.Lines())
        if (line.text == "Unable to read Net Time") levels.push_back(line.level);
    EXPECT_EQ(levels, (std::vector<engine::LogLevel>{engine::LogLevel::Warning, engine::LogLevel::Info}));
    EXPECT_EQ(TimeMgr::Now(), engine::DateTime()) << "year 1 while unknown";
}

TEST_F(TimeMgrTest, ASilentServerLeavesTheGameAlone) {
    ovtest::HttpTestServer server("", ovtest::HttpTestServer::Mode::Silent);
    StartMgr(server.Url());
    // The request stays open the whole time, so getting through these frames shows that waiting
    // for the answer does not block the loop.
    EXPECT_FALSE(WaitAvailable(0.3));
    EXPECT_EQ(TimeMgr::Now(), engine::DateTime());
}

TEST_F(TimeMgrTest, OfflineRunSendsNothing) {
    // The fixture declares the network reachable. That override is removed so that the offline
    // setting decides.
    engine::Reachability::SetOverride(std::nullopt);
    engine::Http::SetOffline(true);
    ovtest::HttpTestServer server("HTTP/1.1 200 OK\r\nDate: Wed, 17 Dec 2026 14:44:21 GMT\r\nContent-Length: 0\r\n\r\n");
    StartMgr(server.Url());
    // Frame time only, without real waiting, but enough of it for a first attempt and its early
    // retries to come due.
    StepSeconds(5);
    EXPECT_FALSE(TimeMgr::IsAvailable());
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(TimeMgrTest, ResumeReadsAgainWithTheSameLoader) {
    ovtest::HttpTestServer server("HTTP/1.1 200 OK\r\nDate: Wed, 17 Dec 2026 14:44:21 GMT\r\nContent-Length: 0\r\n\r\n");
    TimeMgr* mgr = StartMgr(server.Url());
    ASSERT_TRUE(WaitAvailable(5));
    mgr->OnApplicationPause(true);
    EXPECT_TRUE(TimeMgr::IsAvailable()) << "pausing changes nothing";
    // The time away is not known, so resuming discards the old time and asks again. The time is
    // unavailable until the new answer arrives, and the server ends with two requests, one from
    // the start and one from here.
    mgr->OnApplicationPause(false);
    EXPECT_FALSE(TimeMgr::IsAvailable());
    ASSERT_TRUE(WaitAvailable(5));
    EXPECT_EQ(server.Requests(), 2);
}

}  // namespace
