/*
 * Reads settings from the process environment and falls back to a default passed in by the caller.
 * Every lookup goes through Env, so a variable set to an empty string counts as unset for Get,
 * HexBytes and IsOverridden alike.
 */
#include "engine/platform/Settings.h"

#include "engine/core/Log.h"

#include <cstdlib>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const char* Env(std::string_view name) {
    std::string key(name);
    const char* value = std::getenv(key.c_str());
    return (value && *value) ? value : nullptr;
}

}  // namespace

std::string Settings::Get(std::string_view name, std::string_view compiledDefault) {
    if (const char* value = Env(name)) return value;
    return std::string(compiledDefault);
}

bool Settings::IsOverridden(std::string_view name) { return Env(name) != nullptr; }

std::optional<std::vector<uint8_t>> Settings::ParseHex(std::string_view hex, size_t size) {
    // Requiring the exact length first lets the loop read both digits of each pair without a
    // bounds check.
    if (hex.size() != size * 2) return std::nullopt;
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The first digit is the high half: "a3" gives 10 << 4 | 3 = 163.
        bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return bytes;
}

std::vector<uint8_t> Settings::HexBytes(std::string_view name, std::string_view compiledDefault, size_t size) {
    if (const char* value = Env(name)) {
        if (auto bytes = ParseHex(value, size)) return *bytes;
        // The value itself may be a secret: name the setting, not its content.
        Log::Error("Settings: " + std::string(name) + " is not " + std::to_string(size * 2) +
                   " hex digits; using the built-in value");
    }
    if (auto bytes = ParseHex(compiledDefault, size)) return *bytes;
    Log::Error("Settings: built-in value of " + std::string(name) + " is not " + std::to_string(size * 2) +
               " hex digits");
    // Reached when neither source gave a usable value, so callers must check the size before using
    // the bytes.
    return {};
}

}  // namespace engine
