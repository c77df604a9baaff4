#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date and time of day in 100-ns ticks since 0001-01-01 00:00, from year 1 to 9999.
// Its binary form (what the preference store keeps) is the ticks with the kind in the two top bits.
class DateTime {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    static constexpr int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;  // 9999-12-31 23:59:59.9999999
    // 0001-01-01 to 1970-01-01.
    static constexpr int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;

    constexpr DateTime() = default;
    // Ticks outside the calendar are clamped to its ends.
    DateTime(int64_t ticks, DateTimeKind kind);

    // nullopt for a date or time that does not exist (month 13, 30 February, hour 24...).
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, DateTimeKind kind = DateTimeKind::Local);
    static DateTime FromUnixSeconds(double seconds, DateTimeKind kind = DateTimeKind::Utc);

    // The stored form; 0 for the default value.
    int64_t ToBinary() const;
    // Any 64-bit value gives a date: the kind comes from the two top bits, the ticks are clamped.
    static DateTime FromBinary(int64_t binary);

    int64_t Ticks() const { return mTicks; }
    DateTimeKind Kind() const { return mKind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // Midnight of the same day.
    DateTime Date() const { return DateTime(mTicks - mTicks % kTicksPerDay, mKind); }
    bool SameDayAs(const DateTime& other) const { return mTicks / kTicksPerDay == other.mTicks / kTicksPerDay; }

    DateTime AddSeconds(double seconds) const;
    // this − earlier in seconds; negative when `earlier` is later.
    double SecondsSince(const DateTime& earlier) const;
    double UnixSeconds() const { return static_cast<double>(mTicks - kUnixEpochTicks) / kTicksPerSecond; }

    // "2026-12-17 14:44:21".
    std::string ToString() const;

    // An ISO 8601 date and time as written ("2026-12-17T14:44:21", a fraction of the second of any
    // length, then optionally "Z" or a signed offset "+08:00" / "-0530"). The date-time is the
    // written one (Unspecified); nullopt for anything else.
    static std::optional<struct WrittenDateTime> ParseIso8601(std::string_view text);

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.mTicks == b.mTicks; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.mTicks <=> b.mTicks; }

private:
    struct Civil {
        int year, month, day;
    };
    Civil ToCivil() const;

    int64_t mTicks = 0;
    DateTimeKind mKind = DateTimeKind::Unspecified;
};

// A date-time as written, with the zone offset when one was written.
struct WrittenDateTime {
    DateTime dateTime;
    std::optional<int> utcOffsetSeconds;
};

}  // namespace engine
