/*
 * Checks the calendar type and the clock built on it: packing to 64 bits, civil fields and
 * arithmetic, ISO 8601 parsing, and the substitutable current time. A parse keeps the date and
 * time as written and hands the UTC offset back beside them; the clock test shows where the two
 * meet, since there the offset separates Now from UtcNow. The clock and the frame time are
 * process-wide, so that test resets the one first and releases the other at its end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"

namespace {

using engine::Clock;
using engine::DateTime;
using engine::DateTimeKind;

TEST(DateTime, BinaryFormIsTicksWithTheKindOnTop) {
    DateTime t = *DateTime::FromCivil(2026, 12, 17, 14, 44, 21, DateTimeKind::Local);
    // A tick is a ten-millionth of a second counted from year 1: 739966 whole days plus 53061
    // seconds (14:44:21) make 63933115461 seconds, times 10,000,000.
    EXPECT_EQ(t.Ticks(), 639331154610000000);
    // Local is 2 in the top two bits, which sets the sign bit; the cast to unsigned keeps the
    // shift from dragging that sign down.
    EXPECT_EQ(static_cast<uint64_t>(t.ToBinary()) >> 62, 2u);
    EXPECT_EQ(DateTime::FromBinary(t.ToBinary()), t);
    EXPECT_EQ(DateTime::FromBinary(t.ToBinary()).Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime().ToBinary(), 0);
    EXPECT_EQ(DateTime::FromBinary(0).Year(), 1);
    // Whatever was stored reads as some date of the calendar.
    for (int64_t raw : {std::numeric_limits<int64_t>::min(), int64_t{-1}, std::numeric_limits<int64_t>::max()}) {
        // The value -1 has all lower 62 bits set, far more ticks than year 9999 holds, so
        // FromBinary has to bring the count into range.
        DateTime d = DateTime::FromBinary(raw);
        EXPECT_GE(d.Year(), 1);
        EXPECT_LE(d.Year(), 9999);
    }
}

TEST(DateTime, CalendarFieldsAndArithmetic) {
    DateTime t = *DateTime::FromCivil(2024, 2, 29, 23, 59, 30);
    EXPECT_EQ(t.ToString(), "2024-02-29 23:59:30");
    // 23:59:30 plus 45 seconds passes midnight by 15, and 2024 being a leap year, the day after 28
    // February is the 29th and then 1 March.
    EXPECT_EQ(t.AddSeconds(45).ToString(), "2024-03-01 00:00:15");
    EXPECT_EQ(t.Date().ToString(), "2024-02-29 00:00:00");
    EXPECT_FALSE(t.SameDayAs(t.AddSeconds(31)));
    EXPECT_EQ(t.AddSeconds(-86400).SecondsSince(t), -86400);
    EXPECT_FALSE(DateTime::FromCivil(2026, 2, 29));
    EXPECT_FALSE(DateTime::FromCivil(2026, 13, 1));
    EXPECT_FALSE(DateTime::FromCivil(2026, 1, 1, 24));
}

struct IsoCase {
    const char* text;
    bool valid;
    const char* written;
    int offset;  // -1: none written
};

TEST(DateTime, ParsesIso8601) {
    const IsoCase cases[] = {
        {"2026-12-17T14:44:21", true, "2026-12-17 14:44:21", -1},
        {"2026-12-17T14:44:21Z", true, "2026-12-17 14:44:21", 0},
        {"2026-12-17T14:44:21.1234567+08:00", true, "2026-12-17 14:44:21", 8 * 3600},
        {"2026-12-17T14:44:21-05:30", true, "2026-12-17 14:44:21", -(5 * 3600 + 30 * 60)},
        {"2026-12-17T14:44:21+0800", true, "2026-12-17 14:44:21", 8 * 3600},
        {"2026-12-17 14:44:21", false, "", 0},
        {"2026-12-17T14:44", false, "", 0},
        {"2026-12-17T14:44:21.", false, "", 0},
        {"2026-12-17T14:44:21+8", false, "", 0},
        {"2026-02-30T10:00:00", false, "", 0},
        {"2026-12-17T14:44:21 GMT", false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = DateTime::ParseIso8601(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(parsed->dateTime.ToString(), c.written);
        // An absent offset is turned into -1 so that it stays distinct from the 0 that a written Z
        // gives.
        EXPECT_EQ(parsed->utcOffsetSeconds.value_or(-1), c.offset);
    }
}

TEST(Clock, AFixedClockRunsOnWithTheFrameClock) {
    engine::Time::Reset();
    ASSERT_TRUE(Clock::FixFromArgument("2026-12-17T23:59:50+08:00"));
    EXPECT_EQ(Clock::Now().ToString(), "2026-12-17 23:59:50");
    EXPECT_EQ(Clock::UtcNow().ToString(), "2026-12-17 15:59:50");
    // Twenty frames of one second carry 23:59:50 past midnight to 00:00:10 on the next day.
    for (int i = 0; i < 20; ++i) engine::Time::BeginFrame(1.0f);
    EXPECT_EQ(Clock::Now().ToString(), "2026-12-18 00:00:10");
    // Text that does not parse is refused and leaves the earlier fixed time in force.
    EXPECT_FALSE(Clock::FixFromArgument("tomorrow"));
    EXPECT_TRUE(Clock::IsFixed());
    Clock::Release();
    EXPECT_FALSE(Clock::IsFixed());
    EXPECT_GT(Clock::Now().Year(), 2000);
}

}  // namespace
