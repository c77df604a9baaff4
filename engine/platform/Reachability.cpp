/*
 * Answers from the first source that has an opinion: Http's offline state, then the in-process
 * override, then the setting, and last the machine's network interfaces.
 */
#include "engine/platform/Reachability.h"

#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>

namespace engine {
namespace {

// -1: no override, 0: unreachable, 1: reachable.
std::atomic<int> gOverride{-1};

bool AnyInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* it = list; it && !up; it = it->ifa_next) {
        // getifaddrs may list an interface without an address, so the pointer is tested before the
        // family is read.
        if (!it->ifa_addr) continue;
        int family = it->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        unsigned flags = it->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

}  // namespace

void Reachability::SetOverride(std::optional<bool> reachable) {
    gOverride = reachable ? (*reachable ? 1 : 0) : -1;
}

bool Reachability::IsReachable() {
    if (Http::IsOffline()) return false;
    int forced = gOverride.load();
    if (forced >= 0) return forced == 1;
    // Only exactly "0" or "1" decides; another value, such as "true", falls through to the
    // interface check.
    std::string setting = Settings::Get(kSetting, "");
    if (setting == "0") return false;
    if (setting == "1") return true;
    return AnyInterfaceUp();
}

}  // namespace engine
