#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/DateTime.h"

namespace engine {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
};

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    DateTime fireTimeUtc;
    double repeatSeconds = 0;  // 0: once
};

// The device's reminder service. The schedule is kept in the data folder ("notifications.json") so
// it outlives the run; while the game runs, Poll() shows what is due through the desktop's
// notification service, or, where there is none (headless, no session bus), writes the line
// "LocalNotifications:would show:" to the log and to "notifications-shown.log" in the data folder.
class LocalNotifications {
public:
    static constexpr const char* kScheduleFile = "notifications.json";
    static constexpr const char* kShownFile = "notifications-shown.log";

    // Shows one notification now; false when it could not be shown.
    using Presenter = std::function<bool(const std::string& title, const std::string& text)>;

    static void CancelAll();
    static void RegisterChannel(const NotificationChannel& channel);
    static bool HasChannel(const std::string& id);
    // Schedules at a local fire time; answers the notification's identifier.
    static int Send(const std::string& channel, const std::string& title, const std::string& text,
                    const DateTime& fireTimeLocal, double repeatSeconds);
    static void Cancel(int id);
    static std::vector<ScheduledNotification> Scheduled();

    // Shows every notification due at `nowUtc` and moves repeating ones on to their next time.
    static void Poll(const DateTime& nowUtc);

    // Replaces how due notifications are shown (tests); null restores the default.
    static void SetPresenter(Presenter presenter);
    // Forgets the loaded schedule; the next use reads the data folder again.
    static void Reset();
};

}  // namespace engine
