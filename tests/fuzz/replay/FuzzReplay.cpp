// Replay files from arbitrary bytes. Whatever parses must write back to a replay that parses to the
// same text: the recorder's writer and the player's reader agree on every value they let through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scenes/runner/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto replay = Replay::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!replay) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string written = replay->ToJson();
    auto again = Replay::Parse(written, error);
    if (!again || again->ToJson() != written) std::abort();
    return 0;
}
