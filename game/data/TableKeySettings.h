#pragma once
#include "engine/crypto/DesCbc.h"

#include <optional>
#include <string_view>

namespace StaticData {

struct TableKeys {
    engine::DesCbc::Block key{};
    engine::DesCbc::Block iv{};
};

// The DES key and IV of the data tables, shared by the game and the table compiler. The build
// bakes in defaults; the environment variables ORBVORTEX_TABLE_KEY and ORBVORTEX_TABLE_IV
// (16 hex digits each) override them.
class TableKeySettings {
public:
    static constexpr const char* kKeyVariable = "ORBVORTEX_TABLE_KEY";
    static constexpr const char* kIvVariable = "ORBVORTEX_TABLE_IV";

    static TableKeys Defaults();
    // Defaults overridden by the environment; a malformed variable logs an error and is ignored.
    static TableKeys Resolve();
    // Resolve() taken once, on first use.
    static const TableKeys& Current();

    // Exactly 16 hex digits, either case.
    static std::optional<engine::DesCbc::Block> ParseHex(std::string_view text);
};

}  // namespace StaticData
