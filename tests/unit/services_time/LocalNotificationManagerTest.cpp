/*
 * Tests the daily reminders in three layers: the pure functions that read the time service's
 * answer and pick the next fire time, the manager that requests the date and schedules two
 * reminders, and the store that keeps and fires them. The clock is fixed, so expected times can be
 * written out. The manager tests use a real local server or a closed port, and therefore step
 * frames in real time until the request ends.
 */
#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "../platform/HttpTestServer.h"
#include "OnlineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Reachability.h"
#include "game/services/LocalNotificationManager.h"

namespace {

using engine::LocalNotifications;
using game::LocalNotificationManager;
using taskstest::At;

struct AnswerCase {
    const char* body;
    bool valid;
    const char* local;  // at UTC+0
};

TEST(LocalNotificationAnswer, ReadsTheCallersLocalTime) {
    // An offset of 0 makes local time equal UTC, so the expected texts are plain UTC times.
    engine::Clock::FixLocal(At(2026, 1, 1), 0);
    // The offset in the text decides the moment: 22:44:21 at +08:00 and 09:44:21 at -05:00 are
    // both 14:44:21 UTC, and the fraction of a second is dropped. A time without an offset is
    // refused because it names no definite moment. Wrong types, missing fields and bodies that are
    // not JSON give an empty result, not an exception.
    const AnswerCase cases[] = {
        {R"({"datetime":"2026-12-17T22:44:21.123456+08:00","utc_offset":"+08:00"})", true, "2026-12-17 14:44:21"},
        {R"({"datetime":"2026-12-17T09:44:21.123456-05:00"})", true, "2026-12-17 14:44:21"},
        {R"({"datetime":"2026-12-17T14:44:21Z"})", true, "2026-12-17 14:44:21"},
        {R"({"datetime":"2026-12-17T14:44:21"})", false, ""},
        {R"({"datetime":42})", false, ""},
        {R"({"time":"2026-12-17T14:44:21+00:00"})", false, ""},
        {"<html>502 Bad Gateway</html>", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto parsed = LocalNotificationManager::ParseTimeApiAnswer(c.body);
        // An assertion rather than an expectation, because the result is dereferenced below.
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(parsed->ToString(), c.local);
        }
    }
    engine::Clock::Release();
}

struct FireCase {
    engine::DateTime from;
    int hour;
    const char* expect;
};

TEST(LocalNotificationAnswer, FireTimesAlreadyPastMoveToTomorrow) {
    // From 21:00 both 11:00 and 20:00 have passed and move on a day, while from 09:00 neither has.
    // The last case carries the extra day over the end of the year.
    const FireCase cases[] = {
        {At(2026, 12, 17, 9), 11, "2026-12-17 11:00:00"},
        {At(2026, 12, 17, 9), 20, "2026-12-17 20:00:00"},
        {At(2026, 12, 17, 21), 11, "2026-12-18 11:00:00"},
        {At(2026, 12, 17, 21), 20, "2026-12-18 20:00:00"},
        {At(2026, 12, 31, 15), 11, "2027-01-01 11:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        EXPECT_EQ(LocalNotificationManager::NextFireTime(c.from, c.hour).ToString(), c.expect);
    }
}

class LocalNotificationManagerTest : public timetest::OnlineTest {
protected:
    // Sets the address before the component is enabled, since enabling starts the request. The
    // answer arrives in real time, so each frame is followed by a 2 ms sleep; 1000 rounds allow at
    // least two seconds and keep a stuck request from hanging the test. The last step lets the
    // manager act on the result.
    LocalNotificationManager* Enable(const std::string& url) {
        auto* mgr = OnlineTest::Enable<LocalNotificationManager>("Notifications", [&](auto& m) { m.mTimeApiUrl = url; });
        for (int i = 0; i < 1000 && mgr->IsRequesting(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Step();
        return mgr;
    }
    // The length is computed from the body, so the client knows where the answer ends.
    static std::string Answer(const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }
};

TEST_F(LocalNotificationManagerTest, NoNetworkSchedulesFromTheDeviceDate) {
    SetClock(At(2026, 12, 17, 21, 0), -5 * 3600);
    engine::LogCapture log;
    // Nothing listens on this port, so the request fails at once although the fixture says the
    // network is reachable.
    Enable("http://127.0.0.1:" + std::to_string(ovtest::HttpTestServer::ClosedPort()) + "/api/ip");
    EXPECT_TRUE(log.Contains("Run"));
    auto scheduled = LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    // Which text goes to which hour is chosen at random, so the two are compared as a set.
    std::set<std::string> texts{scheduled[0].text, scheduled[1].text};
    EXPECT_EQ(texts, (std::set<std::string>{"More Challenging Level Await You", "Poor Little Fish Need Your Help"}));
    // 21:00 at UTC-5: both reminders are tomorrow's, 11:00 and 20:00 local.
    EXPECT_EQ(engine::Clock::ToLocal(scheduled[0].fireTimeUtc).ToString(), "2026-12-18 11:00:00");
    EXPECT_EQ(engine::Clock::ToLocal(scheduled[1].fireTimeUtc).ToString(), "2026-12-18 20:00:00");
    EXPECT_EQ(scheduled[0].repeatSeconds, 86400);
    EXPECT_TRUE(LocalNotifications::HasChannel("channel_id"));
    EXPECT_TRUE(std::filesystem::exists(mDir / LocalNotifications::kScheduleFile));
}

TEST_F(LocalNotificationManagerTest, AnUnreadableAnswerKeepsTheEarlierSchedule) {
    SetClock(At(2026, 12, 17, 9));
    // Something to lose: if the manager cleared the schedule before it had a usable answer, this
    // entry would be gone. An unreadable answer, unlike a failed connection, does not fall back to
    // the device date.
    LocalNotifications::Send("channel_id", "Orb Vortex", "earlier", At(2026, 12, 17, 11), 86400);
    ovtest::HttpTestServer server(Answer("<html>oops</html>"));
    engine::LogCapture log;
    Enable(server.Url("/api/ip"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    ASSERT_EQ(LocalNotifications::Scheduled().size(), 1u);
    EXPECT_EQ(LocalNotifications::Scheduled()[0].text, "earlier");
}

TEST_F(LocalNotificationManagerTest, TheApiDayIsUsedAndTextsSplitEvenly) {
    SetClock(At(2026, 12, 17, 9));
    // Three days ahead of the device clock, so the first reminder shows which date was used: the
    // 20th from the service, not the 17th.
    ovtest::HttpTestServer server(Answer(R"({"datetime":"2026-12-20T10:00:00.000001+00:00"})"));
    Enable(server.Url("/api/ip"));
    auto scheduled = LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(engine::Clock::ToLocal(scheduled[0].fireTimeUtc).ToString(), "2026-12-20 11:00:00");

    // The choice of text for 11:00 is a fair coin.
    int firstAtEleven = 0;
    auto* mgr = engine::GameObject::Find("Notifications")->GetComponent<LocalNotificationManager>();
    for (int i = 0; i < 400; ++i) {
        mgr->SetNotification();
        auto list = LocalNotifications::Scheduled();
        // Still two after each call, so scheduling again replaces the earlier reminders instead of
        // adding to them.
        ASSERT_EQ(list.size(), 2u);
        ASSERT_NE(list[0].text, list[1].text);
        if (list[0].text == LocalNotificationManager::TextOf(0)) ++firstAtEleven;
    }
    // 400 fair tosses give 200 on average with a standard deviation of 10, so these limits lie
    // five deviations out and a fair choice practically never fails.
    EXPECT_GT(firstAtEleven, 150);
    EXPECT_LT(firstAtEleven, 250);
}

TEST_F(LocalNotificationManagerTest, DueRemindersAreRecordedAndRepeatDaily) {
    // One second before the reminder is due, so the first poll must stay silent.
    SetClock(At(2026, 12, 17, 10, 59, 59));
    LocalNotifications::Send("channel_id", "Orb Vortex", "hello", At(2026, 12, 17, 11), 86400);
    engine::LogCapture log;
    LocalNotifications::Poll(engine::Clock::UtcNow());
    EXPECT_FALSE(log.Contains("would show"));
    // By noon on the 19th the times of the 17th, 18th and 19th have all passed. The next one must
    // lie in the future, so it moves to 11:00 on the 20th and not just one day on.
    SetClock(At(2026, 12, 19, 12));
    LocalNotifications::Poll(engine::Clock::UtcNow());
    EXPECT_TRUE(log.Contains("LocalNotifications:would show:Orb Vortex: hello"));
    EXPECT_EQ(engine::Clock::ToLocal(LocalNotifications::Scheduled()[0].fireTimeUtc).ToString(), "2026-12-20 11:00:00");
    std::ifstream shown(mDir / LocalNotifications::kShownFile);
    std::string line;
    std::getline(shown, line);
    EXPECT_EQ(line, "LocalNotifications:would show:Orb Vortex: hello");
    // The schedule outlives the run.
    LocalNotifications::Reset();
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 1u);
}

}  // namespace
