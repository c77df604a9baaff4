/*
 * Tells the date and time from the system clock, or from a moment set by Fix that moves on with
 * the engine's unscaled time. That moment sits in one optional guarded by a mutex, so an empty
 * optional means the system clock is in charge. Local times are derived from UTC by adding an
 * offset, which comes from the fixed moment if it carries one and from the device's zone
 * otherwise.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

#include "engine/core/Time.h"

namespace engine {
namespace {

struct Fixed {
    DateTime utc;
    double elapsedAtFix = 0;
    std::optional<int> offset;
};

std::mutex gMutex;
std::optional<Fixed> gFixed;

int DeviceOffsetSeconds(const DateTime& utc) {
    auto seconds = static_cast<std::time_t>(utc.UnixSeconds());
    std::tm local{};
    // A moment the C library cannot convert gets offset 0, so local time then equals UTC.
    if (!localtime_r(&seconds, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace

DateTime Clock::UtcNow() {
    std::lock_guard lock(gMutex);
    if (gFixed) {
        double elapsed = Time::UnscaledElapsed();
        // The engine's time restarts with a new world: the clock carries on from where it stood.
        if (elapsed < gFixed->elapsedAtFix) gFixed->elapsedAtFix = elapsed;
        // Fixed when the elapsed time was 5 s and read at 8 s, the clock gives utc plus 3 s.
        return gFixed->utc.AddSeconds(elapsed - gFixed->elapsedAtFix);
    }
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(since).count();
    return DateTime(DateTime::kUnixEpochTicks + ticks, DateTimeKind::Utc);
}

int Clock::UtcOffsetSeconds(const DateTime& utc) {
    {
        // The inner scope drops the mutex before the zone lookup, which needs no shared state.
        std::lock_guard lock(gMutex);
        if (gFixed && gFixed->offset) return *gFixed->offset;
    }
    return DeviceOffsetSeconds(utc);
}

DateTime Clock::ToLocal(const DateTime& utc) {
    return DateTime(utc.AddSeconds(UtcOffsetSeconds(utc)).Ticks(), DateTimeKind::Local);
}

DateTime Clock::ToUtc(const DateTime& local) {
    // The offset at the moment itself; one step is exact except in the hour a zone shifts.
    DateTime guess = local.AddSeconds(-UtcOffsetSeconds(local));
    // The first guess reads the offset as if the local time were UTC, which can fall on the wrong
    // side of a shift. With +1 h becoming +2 h at 01:00 UTC, local 01:30 first gets +2 h and the
    // guess 23:30; the offset there is +1 h, giving 00:30 UTC.
    return DateTime(local.AddSeconds(-UtcOffsetSeconds(guess)).Ticks(), DateTimeKind::Utc);
}

DateTime Clock::Now() { return ToLocal(UtcNow()); }

void Clock::Fix(const DateTime& utc, std::optional<int> utcOffsetSeconds) {
    std::lock_guard lock(gMutex);
    // The ticks are taken as UTC whatever kind the argument carries.
    gFixed = Fixed{DateTime(utc.Ticks(), DateTimeKind::Utc), Time::UnscaledElapsed(), utcOffsetSeconds};
}

void Clock::FixLocal(const DateTime& local, std::optional<int> utcOffsetSeconds) {
    DateTime utc = utcOffsetSeconds ? local.AddSeconds(-*utcOffsetSeconds) : DateTime();
    if (!utcOffsetSeconds) {
        // Asks the device directly instead of calling ToUtc, which would apply the offset of an
        // earlier fix that this call is about to replace.
        DateTime guess = local.AddSeconds(-DeviceOffsetSeconds(local));
        utc = local.AddSeconds(-DeviceOffsetSeconds(guess));
    }
    // Fix locks the mutex itself, so it must not be held here: std::mutex is not recursive.
    Fix(utc, utcOffsetSeconds);
}

void Clock::Release() {
    std::lock_guard lock(gMutex);
    gFixed.reset();
}

bool Clock::IsFixed() {
    std::lock_guard lock(gMutex);
    return gFixed.has_value();
}

bool Clock::FixFromArgument(std::string_view text) {
    auto written = DateTime::ParseIso8601(text);
    if (!written) return false;
    FixLocal(written->dateTime, written->utcOffsetSeconds);
    return true;
}

}  // namespace engine
