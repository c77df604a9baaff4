#pragma once
#include <optional>

namespace engine {

// A cheap guess whether the network can be reached: some interface other than loopback is up and
// has an address. It sends nothing. The setting ORBVORTEX_REACHABLE ("0" or "1") or SetOverride
// replaces the guess (headless runs, tests).
class Reachability {
public:
    static constexpr const char* kSetting = "ORBVORTEX_REACHABLE";

    static bool IsReachable();
    static void SetOverride(std::optional<bool> reachable);
};

}  // namespace engine
