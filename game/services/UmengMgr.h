#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// Payment source codes of the analytics service.
enum class EUmengPaySource : int32_t {
    AppStore_Or_GooglePay = 1,
    支付宝 = 2,
    网银 = 3,
    财付通 = 4,
    移动通信 = 5,
    联通通信 = 6,
    电信通信 = 7,
    paypal = 8,
};

// One argument of a plug-in call as the native side receives it: a 32-bit int, a 64-bit float or a text.
using UmengArg = std::variant<int32_t, double, std::string>;

// The bound native plug-in class: static methods called by name with their arguments in order.
class UmengPlugin {
public:
    virtual ~UmengPlugin() = default;
    virtual void CallStatic(const std::string& method, const std::vector<UmengArg>& args) = 0;
};

// Reports game events to the analytics service. Every report is logged first; with a live manager it is
// appended as one JSON line to "analytics.jsonl" in the data directory (this build's back end) and
// handed to the plug-in class when one could be bound. Fire-and-forget: nothing is returned.
class UmengMgr : public engine::Behaviour {
public:
    static constexpr const char* kPluginClassName = "com.vexta.umengplugin.UmengPlugin";
    static constexpr const char* kReportFileName = "analytics.jsonl";

    // Binds a plug-in class by name; null with `error` set when that is impossible. Without a binder (the
    // desktop build) binding always fails.
    using PluginBinder = std::function<std::unique_ptr<UmengPlugin>(std::string_view className, std::string& error)>;
    static void SetPluginBinder(PluginBinder binder);

    static inline UmengMgr* mInstance = nullptr;

    static void SetPlayerLevel(int level);
    static void StartLevel(const std::string& level);
    static void FinishLevel(const std::string& level);
    static void FailedLevel(const std::string& level);
    static void Pay(double money, double coin, EUmengPaySource source);
    static void Pay(double money, const std::string& item, int number, double price, EUmengPaySource source);
    static void Buy(const std::string& item, int number, double price);
    static void Use(const std::string& item, int number, double price);
    static void Bonus(const std::string& item, int num, double price, int trigger);
    static void OnProfileSignIn(const std::string& sourceName, const std::string& userID);
    static void OnProfileSignOff();
    static void OnEvent(const std::string& eventName, const std::string& param);

    // Whether the plug-in class was bound when the manager woke.
    bool IsPluginBound() const { return static_cast<bool>(mPluginClass); }

    void Awake() override;
    void OnDestroy() override;

private:
    using NamedArgs = std::vector<std::pair<const char*, UmengArg>>;
    static void Report(const char* method, std::string_view logLine, NamedArgs args);
    void AppendReport(const char* method, const NamedArgs& args);

    std::unique_ptr<UmengPlugin> mPluginClass;  // empty when binding failed
    bool mWriteFailed = false;                  // the last append failed (logged once per streak)

    static inline PluginBinder sBinder;
};

}  // namespace game
