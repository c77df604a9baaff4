// The "Date" answer of the time server, read as the network time is: parsed, then moved into the
// device's zone. The first byte picks the zone, the rest is the header's value. What parses must
// name a real moment, read back the same when written out again, and land inside the calendar in
// every zone.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "game/services/TimeMgr.h"

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string Written(const engine::DateTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "Mon, %02d %s %04d %02d:%02d:%02d GMT", t.Day(), kMonths[t.Month() - 1], t.Year(),
                  t.Hour(), t.Minute(), t.Second());
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    if (size == 0) return 0;
    // From UTC-12:00 to UTC+14:00 in quarter hours.
    const int offset = (static_cast<int>(data[0] % 105) - 48) * 900;
    engine::Clock::Fix(*engine::DateTime::FromCivil(2026, 12, 17, 0, 0, 0, engine::DateTimeKind::Utc), offset);
    const std::string_view header(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto utc = game::TimeMgr::ParseDateHeader(header);
    if (!utc) return 0;
    if (utc->Ticks() < 0 || utc->Ticks() > engine::DateTime::kMaxTicks) std::abort();
    const auto again = game::TimeMgr::ParseDateHeader(Written(*utc));
    if (!again || *again != *utc) std::abort();
    const engine::DateTime local = engine::Clock::ToLocal(*utc);
    if (local.Ticks() < 0 || local.Ticks() > engine::DateTime::kMaxTicks) std::abort();
    return 0;
}
