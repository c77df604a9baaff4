/*
 * Each enable looks for the current local time and rebuilds both reminders from it. With a network
 * the request runs in an AsyncTask and its answer comes back to OnAnswer on the frame loop;
 * without one OnAnswer is called directly with the device clock. OnAnswer sets `now`, and
 * SetNotification derives both fire times from it. Update polls the notification service at a
 * fixed interval.
 */
#include "game/services/LocalNotificationManager.h"

#include <nlohmann/json.hpp>

#include <random>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Http.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "game/services/AsyncTask.h"

namespace game {

namespace {
// What the worker hands back: whether the request failed, and the body when it did not.
struct Answer {
    bool networkFailed = false;
    std::string body;
};
}  // namespace

void LocalNotificationManager::Awake() {
    mInstance = this;
    // An address that is already set wins over the setting and the default.
    if (mTimeApiUrl.empty()) mTimeApiUrl = engine::Settings::Get(kTimeApiSetting, kDefaultTimeApi);
}

void LocalNotificationManager::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

std::string LocalNotificationManager::TextOf(int id) {
    switch (id) {
        case 0: return "More Challenging Level Await You";
        case 1: return "Poor Little Fish Need Your Help";
        default: return "";
    }
}

void LocalNotificationManager::OnEnable() {
    // One request at a time: enabling again while an answer is pending starts nothing new.
    if (mRequesting) return;
    // Without a network the device clock serves at once.
    if (!engine::Reachability::IsReachable()) {
        OnAnswer(true, {});
        return;
    }
    mRequesting = true;
    // The answer may come after this manager has gone, so the callback holds a Ptr and tests it
    // before use.
    engine::Ptr<LocalNotificationManager> self(this);
    // The worker gets its own copy of the address and does not touch the manager.
    std::string url = mTimeApiUrl;
    AsyncTask::Start(
        std::any(url),
        [](const std::any& in) -> std::any {
            engine::HttpResponse response = engine::Http::Get(std::any_cast<std::string>(in), kRequestTimeout, {},
                                                                AsyncTask::CancelFlag());
            return Answer{!response.ok, response.ok ? std::move(response.body) : std::string()};
        },
        [self](const std::any& out) {
            if (!self) return;
            // The pointer form of any_cast gives null on an empty result, as after work that
            // threw; that is treated as a network failure.
            const auto* answer = std::any_cast<Answer>(&out);
            self->OnAnswer(!answer || answer->networkFailed, answer ? answer->body : std::string());
        });
}

std::optional<engine::DateTime> LocalNotificationManager::ParseTimeApiAnswer(std::string_view body) {
    // With exceptions turned off, malformed text gives a discarded value, which fails the
    // is_object test.
    nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    auto it = doc.find("datetime");
    if (it == doc.end() || !it->is_string()) return std::nullopt;
    auto written = engine::DateTime::ParseIso8601(it->get<std::string>());
    // Negative offsets are read as well as positive ones; a time without a zone is not the caller's.
    if (!written || !written->utcOffsetSeconds) return std::nullopt;
    // Subtracting the offset gives UTC: 14:44:21+08:00 loses 28800 s and becomes 06:44:21, while
    // 14:44:21-05:00 gains 18000 s and becomes 19:44:21.
    engine::DateTime utc(written->dateTime.AddSeconds(-*written->utcOffsetSeconds).Ticks(), engine::DateTimeKind::Utc);
    return engine::Clock::ToLocal(utc);
}

void LocalNotificationManager::OnAnswer(bool networkFailed, const std::string& body) {
    mRequesting = false;
    engine::Log::Info("Run");
    if (networkFailed) {
        now = engine::Clock::Now();
    } else {
        auto parsed = ParseTimeApiAnswer(body);
        // An unreadable answer returns before anything is cancelled, so `now` and the schedule
        // keep their old values.
        if (!parsed) {
            engine::Log::Error("LocalNotificationManager:the time answer is not readable; the reminders stay as they were");
            return;
        }
        now = *parsed;
    }
    SetNotification();
}

// Counts from midnight of the day of `from`. At 14:44, hour 11 gives tomorrow 11:00 and hour 20
// gives today 20:00; at exactly 11:00:00, hour 11 still gives today.
engine::DateTime LocalNotificationManager::NextFireTime(const engine::DateTime& from, int hour) {
    engine::DateTime fire = from.Date().AddSeconds(hour * 3600.0);
    // A time already past today fires first tomorrow, then daily.
    if (fire < from) fire = fire.AddSeconds(kRepeatSeconds);
    return engine::DateTime(fire.Ticks(), engine::DateTimeKind::Local);
}

void LocalNotificationManager::SetNotification() {
    // Clears the old schedule first, so repeated enables do not pile up reminders.
    engine::LocalNotifications::CancelAll();
    CreateChannel();
    engine::DateTime morning = NextFireTime(now, kMorningHour);
    engine::DateTime evening = NextFireTime(now, kEveningHour);
    std::vector<int> ids{0, 1};
    // A generator of its own: the game's seeded one must not move with the reminders.
    static std::mt19937 sPick(std::random_device{}());
    int pick = std::uniform_int_distribution<int>(0, static_cast<int>(ids.size()) - 1)(sPick);
    int morningId = ids[static_cast<size_t>(pick)];
    // Removing the picked id leaves the other one for the evening: pick 1 sends text 1 in the
    // morning and text 0 in the evening.
    ids.erase(ids.begin() + pick);
    CreateNotification(morningId, morning);
    CreateNotification(ids.front(), evening);
}

void LocalNotificationManager::CreateChannel() {
    engine::LocalNotifications::RegisterChannel({kChannelId, "Generic notifications", "Default Channel", 3});
}

void LocalNotificationManager::CreateNotification(int id, const engine::DateTime& fireTime) {
    engine::LocalNotifications::Send(kChannelId, kTitle, TextOf(id), fireTime, kRepeatSeconds);
}

void LocalNotificationManager::CancelNotification(int id) { engine::LocalNotifications::Cancel(id); }

void LocalNotificationManager::Update() {
    // Unscaled, so polling goes on while the game's time is stopped.
    mPollTime += engine::Time::UnscaledDeltaTime();
    if (mPollTime < kPollInterval) return;
    mPollTime = 0;
    engine::LocalNotifications::Poll(engine::Clock::UtcNow());
}

}  // namespace game
