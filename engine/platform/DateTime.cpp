/*
 * Converts between tick counts, calendar fields, Unix seconds, the packed binary form and ISO
 * text. Values are built through the constructor that clamps ticks, so arithmetic stops at the
 * calendar's ends instead of wrapping. Calendar fields are not stored: ToCivil derives them when
 * asked, undoing what DaysFromCivil does for FromCivil. The kind is only a label carried along; no
 * method here shifts the time because of it.
 */
#include "engine/platform/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

constexpr uint64_t kKindShift = 62;
// The low 62 bits hold the ticks. kMaxTicks is about 3.16e18 and 2^62 about 4.61e18, so ticks
// never reach the kind bits.
constexpr uint64_t kTicksMask = (uint64_t{1} << kKindShift) - 1;

// Days from 1970-01-01 for a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Rounds down for negative years too, keeping yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year from 0: 1 March gives 0, 29 February gives 337 + 28 = 365.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01, era 4 and doe 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : mTicks(std::clamp<int64_t>(ticks, 0, kMaxTicks)), mKind(kind) {}

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                                            DateTimeKind kind) {
    // The month is tested before DaysInMonth runs, because that function indexes its table with it
    // unchecked.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    int64_t secs = ((days * 24 + hour) * 60 + minute) * 60 + second;
    return DateTime(kUnixEpochTicks + secs * kTicksPerSecond, kind);
}

DateTime DateTime::FromUnixSeconds(double seconds, DateTimeKind kind) {
    if (!std::isfinite(seconds)) seconds = 0;
    // Clamped while still a double, since casting a value outside the int64_t range is undefined.
    // NaN would pass through the clamp, hence the check before it.
    double ticks = std::clamp(seconds * kTicksPerSecond + static_cast<double>(kUnixEpochTicks), 0.0,
                              static_cast<double>(kMaxTicks));
    return DateTime(static_cast<int64_t>(ticks), kind);
}

int64_t DateTime::ToBinary() const {
    return static_cast<int64_t>(static_cast<uint64_t>(mTicks) | (static_cast<uint64_t>(mKind) << kKindShift));
}

DateTime DateTime::FromBinary(int64_t binary) {
    auto bits = static_cast<uint64_t>(binary);
    auto kind = static_cast<DateTimeKind>(bits >> kKindShift);
    // Two bits can also hold 3, which is no kind; it becomes Unspecified.
    if (kind != DateTimeKind::Utc && kind != DateTimeKind::Local) kind = DateTimeKind::Unspecified;
    return DateTime(static_cast<int64_t>(bits & kTicksMask), kind);
}

DateTime::Civil DateTime::ToCivil() const {
    int64_t z = (mTicks - kUnixEpochTicks) / kTicksPerDay;
    // Division rounds toward zero, so noon on 1969-12-31 would give day 0; the negative remainder
    // moves it to day -1.
    if ((mTicks - kUnixEpochTicks) % kTicksPerDay < 0) --z;
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days so that dividing by 365 gives the year within the era. Day 0 has doe
    // 135080: (135080 - 92 + 3 - 0) / 365 = 369, which is March-based year 1969.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // Months counted from March turn back into 1 to 12; January and February then get the year
    // added back below. With doy 306, mp is 10, so the date is 1 January 1970.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

int DateTime::Year() const { return ToCivil().year; }
int DateTime::Month() const { return ToCivil().month; }
int DateTime::Day() const { return ToCivil().day; }
// Ticks are never negative and start at a midnight, so plain remainders give the time of day
// without the calendar.
int DateTime::Hour() const { return static_cast<int>(mTicks % kTicksPerDay / (3600 * kTicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>(mTicks % (3600 * kTicksPerSecond) / (60 * kTicksPerSecond)); }
int DateTime::Second() const { return static_cast<int>(mTicks % (60 * kTicksPerSecond) / kTicksPerSecond); }

DateTime DateTime::AddSeconds(double seconds) const {
    if (!std::isfinite(seconds)) return *this;
    // The sum is a double, whose steps near the year 2026 are 128 ticks, so results are rounded to
    // about 13 microseconds.
    double ticks = std::clamp(static_cast<double>(mTicks) + seconds * kTicksPerSecond, 0.0,
                              static_cast<double>(kMaxTicks));
    return DateTime(static_cast<int64_t>(std::llround(ticks)), mKind);
}

double DateTime::SecondsSince(const DateTime& earlier) const {
    // Subtracting as integers first keeps small differences between large tick counts exact.
    return static_cast<double>(mTicks - earlier.mTicks) / kTicksPerSecond;
}

std::string DateTime::ToString() const {
    Civil c = ToCivil();
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(),
                  Second());
    return text;
}

namespace {

// Reads exactly `count` digits.
bool ReadDigits(std::string_view& text, size_t count, int& value) {
    if (text.size() < count) return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    text.remove_prefix(count);
    return true;
}

bool Expect(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

std::optional<WrittenDateTime> DateTime::ParseIso8601(std::string_view text) {
    int y, mo, d, h, mi, sec;
    if (!ReadDigits(text, 4, y) || !Expect(text, '-') || !ReadDigits(text, 2, mo) || !Expect(text, '-') ||
        !ReadDigits(text, 2, d))
        return std::nullopt;
    if (!Expect(text, 'T') || !ReadDigits(text, 2, h) || !Expect(text, ':') || !ReadDigits(text, 2, mi) ||
        !Expect(text, ':') || !ReadDigits(text, 2, sec))
        return std::nullopt;
    int64_t fractionTicks = 0;
    if (Expect(text, '.')) {
        // The first digit is worth 1,000,000 ticks: ".25" adds 2,000,000 + 500,000. After seven
        // digits the scale is 0, so further digits are read but add nothing.
        int64_t scale = kTicksPerSecond / 10;
        size_t digits = 0;
        while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
            fractionTicks += (text.front() - '0') * scale;
            scale /= 10;
            text.remove_prefix(1);
            ++digits;
        }
        if (digits == 0) return std::nullopt;
    }
    auto civil = FromCivil(y, mo, d, h, mi, sec, DateTimeKind::Unspecified);
    if (!civil) return std::nullopt;
    WrittenDateTime written{DateTime(civil->Ticks() + fractionTicks, DateTimeKind::Unspecified), std::nullopt};
    if (text.empty()) return written;
    if (text == "Z") {
        written.utcOffsetSeconds = 0;
        return written;
    }
    // The text is not empty here, so front() is valid.
    int sign = text.front() == '+' ? 1 : text.front() == '-' ? -1 : 0;
    if (sign == 0) return std::nullopt;
    text.remove_prefix(1);
    int oh, om;
    if (!ReadDigits(text, 2, oh)) return std::nullopt;
    // The colon is optional: Expect consumes nothing when it is absent.
    Expect(text, ':');
    if (!ReadDigits(text, 2, om) || !text.empty() || oh > 18 || om > 59) return std::nullopt;
    // "-0530" gives -(5 * 3600 + 30 * 60) = -19800.
    written.utcOffsetSeconds = sign * (oh * 3600 + om * 60);
    return written;
}

}  // namespace engine
