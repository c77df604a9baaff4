#pragma once
#include <optional>
#include <string_view>

#include "engine/platform/DateTime.h"

namespace engine {

// The device clock. Everything that asks for the date or time of day asks here, so a run can be
// started at a fixed moment (--now, tests); a fixed clock then runs on with the frame clock.
class Clock {
public:
    // Local date and time of the device (kind Local).
    static DateTime Now();
    static DateTime UtcNow();
    // The local zone's offset from UTC at `utc`, in seconds.
    static int UtcOffsetSeconds(const DateTime& utc);
    static DateTime ToLocal(const DateTime& utc);
    // The UTC moment of a local date-time.
    static DateTime ToUtc(const DateTime& local);

    // From now on the clock reads `utc` and runs on from there with the engine's unscaled time.
    // With an offset the local zone is that offset; without one it is the device's zone.
    static void Fix(const DateTime& utc, std::optional<int> utcOffsetSeconds = std::nullopt);
    // Fix() at a local date-time.
    static void FixLocal(const DateTime& local, std::optional<int> utcOffsetSeconds = std::nullopt);
    // The device's own clock again.
    static void Release();
    static bool IsFixed();

    // The --now argument: "YYYY-MM-DDTHH:MM:SS" with an optional zone ("Z", "+08:00"). False for
    // anything else, and the clock stays as it was.
    static bool FixFromArgument(std::string_view text);
};

}  // namespace engine
