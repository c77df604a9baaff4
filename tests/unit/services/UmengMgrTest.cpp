/*
 * Sends analytics reports through the static calls and checks where they end up: the log, a JSON
 * lines file in the data directory and a native plug-in if one is bound. The manager is created
 * directly in each test that needs it, after the data directory and any plug-in binder are set,
 * since it looks for the plug-in as it wakes. The remaining tests cover the failures: no manager,
 * a plug-in that throws, a directory that cannot be made and text that is not valid UTF-8.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "game/services/UmengMgr.h"

using namespace engine;
using namespace game;
using nlohmann::json;

namespace {

struct Recorded {
    std::string method;
    std::vector<UmengArg> args;
};

// Keeps the calls in a vector owned by the test body and only pointed to here, so no report may be
// sent once that body has returned.
class RecordingPlugin : public UmengPlugin {
public:
    explicit RecordingPlugin(std::vector<Recorded>* calls) : mCalls(calls) {}
    void CallStatic(const std::string& method, const std::vector<UmengArg>& args) override {
        // Stored before the throw below, so that a failing call is still counted.
        mCalls->push_back({method, args});
        if (method == "OnProfileSignOff") throw std::runtime_error("native failure");
    }

private:
    std::vector<Recorded>* mCalls;
};

class UmengTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Init({.headless = true});
        dir = std::filesystem::temp_directory_path() /
              ("ov-umeng-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The directory is removed but not created, so the reports themselves have to bring it
        // into being.
        std::filesystem::remove_all(dir);
        DataDir::SetOverride(dir);
    }
    void TearDown() override {
        Engine::Shutdown();
        // The binder is static and the one set in a test refers to that test's local variables, so
        // it must not stay behind.
        UmengMgr::SetPluginBinder({});
        DataDir::SetOverride({});
        std::filesystem::remove_all(dir);
    }
    // No frame is stepped afterwards, so the manager must be ready as soon as the component is
    // added.
    static UmengMgr* Wake() { return GameObject::Create("UmengMgr")->AddComponent<UmengMgr>(); }
    // Reads the file while the manager is still alive, so each report must already have been
    // written out. A missing file gives an empty list, and a malformed line throws and fails the
    // test.
    std::vector<json> Lines() const {
        std::vector<json> out;
        std::ifstream in(dir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(UmengTest, DesktopBindingFailsAndReportsStillReachTheFile) {
    LogCapture cap;
    UmengMgr* mgr = Wake();
    EXPECT_EQ(UmengMgr::mInstance, mgr);
    EXPECT_FALSE(mgr->IsPluginBound());
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "UmengMgr.Awake"));
    // Expected where there are no native plug-ins: logged, but not as an error a player would see.
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "UmengMgr:Failed to bind plug-in class com.vexta.umengplugin.UmengPlugin"));
    EXPECT_FALSE(cap.Contains(LogLevel::Error, "com.vexta.umengplugin.UmengPlugin"));

    UmengMgr::StartLevel("Level_7");
    UmengMgr::Pay(1.5, 20, EUmengPaySource::paypal);
    UmengMgr::Bonus("Spin", 2, 0, 2);
    UmengMgr::OnEvent("Shop", "open");

    // Pairs each log line with its stored form. The log shows only some of the arguments, while
    // the file keeps them all, with the payment source as its number.
    struct Expect {
        const char* log;
        const char* call;
        json args;
    } expected[] = {
        {"UmengMgr.StartLevel(Level_7)", "StartLevel", {{"level", "Level_7"}}},
        {"UmengMgr.Pay(1.5,20)", "Pay", {{"money", 1.5}, {"coin", 20.0}, {"source", 8}}},
        {"UmengMgr.Bonus(Spin,2)", "Bonus", {{"item", "Spin"}, {"num", 2}, {"price", 0.0}, {"trigger", 2}}},
        {"UmengMgr.OnEvent(Shop, open)", "OnEvent", {{"eventName", "Shop"}, {"param", "open"}}},
    };
    auto lines = Lines();
    // Has to stop the test on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(cap.Contains(LogLevel::Info, expected[i].log)) << expected[i].log;
        EXPECT_EQ(lines[i]["call"], expected[i].call);
        EXPECT_EQ(lines[i]["args"], expected[i].args) << lines[i].dump();
        // The time differs on every run, so only its type is checked.
        EXPECT_TRUE(lines[i]["time"].is_number_integer());
    }
}

TEST_F(UmengTest, EveryOperationLogsItsLine) {
    Wake();
    LogCapture cap;
    UmengMgr::SetPlayerLevel(12);
    UmengMgr::FinishLevel("Level_3");
    UmengMgr::FailedLevel("Level_4");
    UmengMgr::Pay(6, "Laser", 3, 2, EUmengPaySource::支付宝);
    UmengMgr::Buy("Spin", 1, 0.5);
    UmengMgr::Use("Laser", 1, 0);
    UmengMgr::OnProfileSignIn("guest", "u1");
    UmengMgr::OnProfileSignOff();
    for (const char* line : {"UmengMgr.SetPlayerLevel(12)", "UmengMgr.FinishLevel(Level_3)",
                             "UmengMgr.FailedLevel(Level_4)", "UmengMgr.Pay(6,Laser)", "UmengMgr.Buy(Spin,1)",
                             "UmengMgr.Use(Laser,1)", "UmengMgr.OnProfileSignIn(guest,u1)",
                             "UmengMgr.OnProfileSignOff()"})
        EXPECT_TRUE(cap.Contains(LogLevel::Info, line)) << line;
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 8u);
    // Index 3 is the payment, the fourth report sent; its source is stored as the number 2.
    EXPECT_EQ(lines[3]["args"]["source"], 2);
}

TEST_F(UmengTest, WithoutManagerReportsAreOnlyLogged) {
    LogCapture cap;
    // The static call has to work without an instance: it writes its log line and creates no file.
    UmengMgr::Use("Spin", 1, 0);
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "UmengMgr.Use(Spin,1)"));
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
}

TEST_F(UmengTest, BoundPluginGetsTheArgumentsInOrderAndItsFailuresStayThere) {
    std::vector<Recorded> calls;
    std::string asked;
    UmengMgr::SetPluginBinder([&](std::string_view cls, std::string&) -> std::unique_ptr<UmengPlugin> {
        asked = cls;
        return std::make_unique<RecordingPlugin>(&calls);
    });
    UmengMgr* mgr = Wake();
    EXPECT_TRUE(mgr->IsPluginBound());
    EXPECT_EQ(asked, "com.vexta.umengplugin.UmengPlugin");

    UmengMgr::Pay(9.99, "Spin", 5, 1.99, EUmengPaySource::AppStore_Or_GooglePay);
    // The exception must not reach this caller, and the report must still be stored, which is why
    // the file holds two lines at the end.
    UmengMgr::OnProfileSignOff();  // throws inside the plug-in
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "Pay");
    // The types matter as well as the values: amounts of money are doubles, while the count and
    // the payment source are 32-bit integers.
    std::vector<UmengArg> want = {9.99, std::string("Spin"), int32_t{5}, 1.99, int32_t{1}};
    EXPECT_EQ(calls[0].args, want);
    EXPECT_TRUE(calls[1].args.empty());
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(UmengTest, UnwritableDataDirIsLoggedOnceAndNeverStopsReports) {
    std::filesystem::create_directories(dir.parent_path());
    // A plain file now occupies the path, so the directory cannot be created and both reports fail
    // to be stored.
    std::ofstream(dir.string()) << "a file where the directory should be";
    Wake();
    LogCapture cap;
    UmengMgr::StartLevel("Level_1");
    UmengMgr::StartLevel("Level_2");
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "UmengMgr.StartLevel(Level_2)"));
    // Two failed reports must yield one error, so that a broken disk does not flood the log.
    int storeErrors = 0;
    for (const auto& l : cap.Lines())
        if (l.text.starts_with("UmengMgr:Report not stored")) ++storeErrors;
    EXPECT_EQ(storeErrors, 1);
    std::filesystem::remove(dir);
}

TEST_F(UmengTest, BrokenUtf8InATextIsStoredReplaced) {
    Wake();
    // The byte FF never occurs in valid UTF-8, and the JSON library by default throws when asked
    // to write it. It is expected to become U+FFFD, whose bytes are EF BF BD.
    UmengMgr::OnEvent("bad\xff", "x");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["args"]["eventName"], "bad\xEF\xBF\xBD");
}
