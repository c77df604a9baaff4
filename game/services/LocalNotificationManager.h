#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/platform/DateTime.h"

namespace game {

// Two daily reminders, at 11:00 and 20:00, carrying the two texts in random order. The day comes
// from a public time API (the caller's local date and time), or from the device clock when the
// request fails at the network level. Every enable replaces the schedule.
class LocalNotificationManager : public engine::Behaviour {
public:
    static constexpr const char* kTimeApiSetting = "ORBVORTEX_TIME_API";
    static constexpr const char* kDefaultTimeApi = "http://worldtimeapi.org/api/ip";
    static constexpr const char* kChannelId = "channel_id";
    static constexpr const char* kTitle = "Orb Vortex";
    static constexpr int kMorningHour = 11;
    static constexpr int kEveningHour = 20;
    static constexpr double kRepeatSeconds = 86400.0;
    static constexpr double kRequestTimeout = 10.0;
    static constexpr float kPollInterval = 1.0f;

    static inline LocalNotificationManager* mInstance = nullptr;

    // The day the reminders are based on.
    engine::DateTime now;
    std::string mTimeApiUrl;

    static std::string TextOf(int id);
    // The local date-time of a time API answer ({"datetime": "2026-12-17T14:44:21.123456+08:00"}),
    // converted to the device's zone; nullopt when the answer is not of that form.
    static std::optional<engine::DateTime> ParseTimeApiAnswer(std::string_view body);
    // The next `hour`:00 at or after `from` (today's when still ahead, else tomorrow's).
    static engine::DateTime NextFireTime(const engine::DateTime& from, int hour);

    void SetNotification();
    void CreateChannel();
    void CreateNotification(int id, const engine::DateTime& fireTime);
    void CancelNotification(int id);
    bool IsRequesting() const { return mRequesting; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnAnswer(bool networkFailed, const std::string& body);

    bool mRequesting = false;
    float mPollTime = 0;
};

}  // namespace game
