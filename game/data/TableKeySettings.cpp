/*
 * Supplies the key and IV for the table files. The build macros give the built-in values, an
 * environment variable may replace either one, and the first call of Current fixes the result for
 * the rest of the run.
 */
#include "game/data/TableKeySettings.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <string>

#ifndef OV_TABLE_KEY
#error "OV_TABLE_KEY must be defined by the build"
#endif
#ifndef OV_TABLE_IV
#error "OV_TABLE_IV must be defined by the build"
#endif

namespace StaticData {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

engine::DesCbc::Block FromEnvironment(const char* variable, const engine::DesCbc::Block& fallback) {
    const char* value = std::getenv(variable);
    if (value == nullptr) return fallback;
    // An unset variable falls back silently, but one that is set and malformed is logged. An empty
    // value counts as malformed, since its length is 0 rather than 16.
    if (auto parsed = TableKeySettings::ParseHex(value)) return *parsed;
    engine::Log::Error(std::string(variable) + ": expected 16 hex digits; the built-in value is used");
    return fallback;
}

}  // namespace

std::optional<engine::DesCbc::Block> TableKeySettings::ParseHex(std::string_view text) {
    engine::DesCbc::Block block{};
    // The length must match exactly, so surrounding spaces or a "0x" prefix are refused.
    if (text.size() != block.size() * 2) return std::nullopt;
    for (size_t i = 0; i < block.size(); ++i) {
        int hi = HexDigit(text[2 * i]);
        int lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The high digit comes first: "3F" gives 3 * 16 + 15 = 63.
        block[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return block;
}

TableKeys TableKeySettings::Defaults() {
    // The build checks both values, so parsing cannot fail here.
    return {ParseHex(OV_TABLE_KEY).value_or(engine::DesCbc::Block{}),
            ParseHex(OV_TABLE_IV).value_or(engine::DesCbc::Block{})};
}

TableKeys TableKeySettings::Resolve() {
    TableKeys keys = Defaults();
    // Key and IV fall back independently, so overriding one keeps the built-in value of the other.
    keys.key = FromEnvironment(kKeyVariable, keys.key);
    keys.iv = FromEnvironment(kIvVariable, keys.iv);
    return keys;
}

const TableKeys& TableKeySettings::Current() {
    // Resolved once, so later changes to the environment have no effect and the returned reference
    // stays valid.
    static const TableKeys keys = Resolve();
    return keys;
}

}  // namespace StaticData
