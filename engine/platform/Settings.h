#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Build-time defaults that the environment may override at run time. A setting is named by its
// environment variable; an unset or empty variable leaves the compiled default in force.
class Settings {
public:
    static constexpr std::string_view kPrefsKey = "ORBVORTEX_PREFS_KEY";
    static constexpr std::string_view kDataDir = "ORBVORTEX_DATA_DIR";
    // "accelerated" (the graphics driver) or "software" (our rasterizer) for the game's window.
    static constexpr std::string_view kRenderer = "ORBVORTEX_RENDERER";

    static std::string Get(std::string_view name, std::string_view compiledDefault);
    // True when the environment sets a non-empty value for the setting.
    static bool IsOverridden(std::string_view name);

    // A key of exactly `size` bytes written as hex digits. A bad override is logged and the
    // compiled default is used; if that is bad too the result is empty.
    static std::vector<uint8_t> HexBytes(std::string_view name, std::string_view compiledDefault, size_t size);

    // Hex digits (either case, no separators) to bytes; nullopt on an odd length, a non-hex digit
    // or a length other than `size` bytes.
    static std::optional<std::vector<uint8_t>> ParseHex(std::string_view hex, size_t size);
};

}  // namespace engine
