// The desktop notification backend against a private session bus: shown, refused, unanswered.
// Run under the leak checker, this also keeps every path of the backend free of leaks.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "FakeNotificationService.h"
#include "TestSupport.h"
#include "engine/platform/DesktopNotifier.h"

namespace {

using engine::DesktopNotifier;

// Gives each test its own bus. Member order matters: the bus puts its socket in mDir, and
// destruction in reverse order drops the environment setting first, then the daemon, then the
// directory.
class DesktopNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here also skips the test body, and mAddress stays empty because there is no
        // address to set.
        if (!mBus.up()) GTEST_SKIP() << "no dbus-daemon on this machine";
        mAddress.emplace("DBUS_SESSION_BUS_ADDRESS", mBus.address());
    }
    // Seconds one Show() took, and what it answered.
    static std::pair<bool, double> TimedShow(const std::string& title, const std::string& text) {
        auto start = std::chrono::steady_clock::now();
        bool shown = DesktopNotifier::Show("Orb Vortex", title, text);
        return {shown, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
    }

    ovtest::TestDir mDir;
    ovtest::PrivateSessionBus mBus{mDir.Path()};
    std::optional<ovtest::ScopedEnv> mAddress;
};

TEST_F(DesktopNotifierTest, ShownByTheServiceOnTheBus) {
    ovtest::FakeNotificationService service(mBus.address(), true);
    ASSERT_TRUE(service.ready());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(DesktopNotifier::Show("Orb Vortex", "Orb Vortex", "Poor Little Fish Need Your Help"));
    // The service records summary and body but not the application name, so the text before the
    // colon is the title argument.
    EXPECT_EQ(service.shown(), std::vector<std::string>(3, "Orb Vortex: Poor Little Fish Need Your Help"));
}

// Covers two different failures: first nobody owns the notification name, then an owner takes the
// call and stays silent. The silent service is therefore created only after the first attempt.
TEST_F(DesktopNotifierTest, NoServiceOrNoAnswerIsNotShownAndWaitsBoundedly) {
    auto [shown, seconds] = TimedShow("t", "no service");
    EXPECT_FALSE(shown);
    EXPECT_LT(seconds, 2.5);
    ovtest::FakeNotificationService silent(mBus.address(), false);
    ASSERT_TRUE(silent.ready());
    std::tie(shown, seconds) = TimedShow("t", "never answered");
    EXPECT_FALSE(shown);
    EXPECT_LT(seconds, 3.0) << "the call gives up";
    // The unanswered call did arrive, since the service records before it decides about a reply;
    // the first attempt left no trace here.
    EXPECT_EQ(silent.shown().size(), 1u);
}

// Needs no daemon, so it runs without the fixture: an empty address, a well-formed one without a
// socket behind it, and text that is no address.
TEST(DesktopNotifierNoBus, UnreachableBusesAreNotShown) {
    for (const char* address : {"", "unix:path=/nonexistent/bus", "not an address"}) {
        SCOPED_TRACE(address);
        ovtest::ScopedEnv env("DBUS_SESSION_BUS_ADDRESS", std::string(address));
        EXPECT_FALSE(DesktopNotifier::Show("Orb Vortex", "t", "x"));
    }
}

}  // namespace
