/*
 * Turns static game event calls into three outputs: a log line, one JSON line appended to the
 * report file, and a call by name into the native plug-in class. The event methods only build a
 * log text and a list of named arguments; Report does the rest. Logging works without a live
 * manager, while the other two need the instance that Awake registers. The binder has to be set
 * before Awake, which is where it is used to fill mPluginClass.
 */
#include "game/services/UmengMgr.h"

#include <fmt/format.h>

#include <chrono>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"

namespace game {

namespace {

// Numbers read the way the service's own logs print them: 2 not 2.0, 1.5 as 1.5.
std::string Num(double v) { return fmt::format("{}", v); }
std::string Num(int v) { return std::to_string(v); }

// The cast gives the code as the int32_t that UmengArg can hold; paypal goes out as 8.
int32_t Code(EUmengPaySource s) { return static_cast<int32_t>(s); }

}  // namespace

// A manager that is already awake keeps the plug-in it has; the new binder counts from the next
// Awake.
void UmengMgr::SetPluginBinder(PluginBinder binder) { sBinder = std::move(binder); }

void UmengMgr::Awake() {
    mInstance = this;
    engine::Log::Info("UmengMgr.Awake");
    // Stays as the reason when no binder is set, or when the binder returns null without writing
    // its own.
    std::string error = "no native plug-ins on this platform";
    if (sBinder) {
        try {
            mPluginClass = sBinder(kPluginClassName, error);
        } catch (const std::exception& e) {
            error = e.what();
            mPluginClass.reset();
        }
    }
    // Without a binder the platform has no native plug-ins at all: expected, not a fault worth an error.
    if (!mPluginClass)
        engine::Log::Write(sBinder ? engine::LogLevel::Error : engine::LogLevel::Info,
                           std::string("UmengMgr:Failed to bind plug-in class ") + kPluginClassName + ": " + error);
}

void UmengMgr::OnDestroy() {
    // A manager that woke later may have taken the slot, and its registration must survive this
    // one's end.
    if (mInstance == this) mInstance = nullptr;
}

// Takes the arguments by value so that their values can be moved out at the end. AppendReport has
// to run before that, as it still reads the texts.
void UmengMgr::Report(const char* method, std::string_view logLine, NamedArgs args) {
    engine::Log::Info(logLine);
    UmengMgr* mgr = mInstance;
    if (!mgr) return;
    mgr->AppendReport(method, args);
    if (!mgr->mPluginClass) return;
    std::vector<UmengArg> values;
    values.reserve(args.size());
    // The names are dropped here, so the plug-in sees position only: the order of each list in the
    // methods below is the native call's parameter order.
    for (auto& a : args) values.push_back(std::move(a.second));
    // Whatever goes wrong on the native side stays there.
    try {
        mgr->mPluginClass->CallStatic(method, values);
    } catch (...) {
    }
}

void UmengMgr::AppendReport(const char* method, const NamedArgs& args) {
    using nlohmann::ordered_json;
    // The ordered variant writes keys as inserted, so a line reads time, call, args.
    ordered_json line;
    line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    line["call"] = method;
    // Made an object explicitly, so that a call without arguments stores {} and not null.
    ordered_json fields = ordered_json::object();
    for (const auto& [name, value] : args)
        std::visit([&, n = name](const auto& v) { fields[n] = v; }, value);
    line["args"] = std::move(fields);
    // Texts from the game are UTF-8, but a stray byte must not stop the report.
    std::string text = line.dump(-1, ' ', false, ordered_json::error_handler_t::replace);

    std::string failure;
    if (auto dir = engine::DataDir::Ensure()) {
        // Opened anew for each report and only appended to; binary mode keeps the line end a
        // single '\n' on Windows too.
        std::ofstream out(*dir / kReportFileName, std::ios::app | std::ios::binary);
        if (out) out << text << '\n';
        // A stream that failed to open is false here as well, so that case gets the same message.
        if (!out) failure = "cannot write " + (*dir / kReportFileName).string();
    } else {
        failure = "no data directory";
    }
    if (failure.empty()) {
        // Success arms the error again: fail, fail, success, fail logs two errors, for the first
        // and the last failure.
        mWriteFailed = false;
    } else if (!mWriteFailed) {
        mWriteFailed = true;
        engine::Log::Error(std::string("UmengMgr:Report not stored: ") + failure);
    }
}

void UmengMgr::SetPlayerLevel(int level) {
    Report("SetPlayerLevel", "UmengMgr.SetPlayerLevel(" + Num(level) + ")", {{"level", int32_t{level}}});
}

void UmengMgr::StartLevel(const std::string& level) {
    Report("StartLevel", "UmengMgr.StartLevel(" + level + ")", {{"level", level}});
}

void UmengMgr::FinishLevel(const std::string& level) {
    Report("FinishLevel", "UmengMgr.FinishLevel(" + level + ")", {{"level", level}});
}

void UmengMgr::FailedLevel(const std::string& level) {
    Report("FailedLevel", "UmengMgr.FailedLevel(" + level + ")", {{"level", level}});
}

void UmengMgr::Pay(double money, double coin, EUmengPaySource source) {
    // The source is left out of the log text but is stored and sent, so Pay(6, 1.5, paypal) logs
    // "UmengMgr.Pay(6,1.5)" with 8 as the third argument.
    Report("Pay", "UmengMgr.Pay(" + Num(money) + "," + Num(coin) + ")",
           {{"money", money}, {"coin", coin}, {"source", Code(source)}});
}

// Shares the call name "Pay" with the overload above; the two are told apart by five arguments
// against three.
void UmengMgr::Pay(double money, const std::string& item, int number, double price, EUmengPaySource source) {
    Report("Pay", "UmengMgr.Pay(" + Num(money) + "," + item + ")",
           {{"money", money}, {"item", item}, {"number", int32_t{number}}, {"price", price}, {"source", Code(source)}});
}

void UmengMgr::Buy(const std::string& item, int number, double price) {
    Report("Buy", "UmengMgr.Buy(" + item + "," + Num(number) + ")",
           {{"item", item}, {"number", int32_t{number}}, {"price", price}});
}

void UmengMgr::Use(const std::string& item, int number, double price) {
    Report("Use", "UmengMgr.Use(" + item + "," + Num(number) + ")",
           {{"item", item}, {"number", int32_t{number}}, {"price", price}});
}

void UmengMgr::Bonus(const std::string& item, int num, double price, int trigger) {
    Report("Bonus", "UmengMgr.Bonus(" + item + "," + Num(num) + ")",
           {{"item", item}, {"num", int32_t{num}}, {"price", price}, {"trigger", int32_t{trigger}}});
}

void UmengMgr::OnProfileSignIn(const std::string& sourceName, const std::string& userID) {
    Report("OnProfileSignIn", "UmengMgr.OnProfileSignIn(" + sourceName + "," + userID + ")",
           {{"sourceName", sourceName}, {"userID", userID}});
}

// Sends an empty list, so the plug-in method is called with no arguments.
void UmengMgr::OnProfileSignOff() { Report("OnProfileSignOff", "UmengMgr.OnProfileSignOff()", {}); }

void UmengMgr::OnEvent(const std::string& eventName, const std::string& param) {
    Report("OnEvent", "UmengMgr.OnEvent(" + eventName + ", " + param + ")",
           {{"eventName", eventName}, {"param", param}});
}

}  // namespace game
