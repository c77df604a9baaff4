#pragma once
#include <string_view>

namespace game {

// Show counts kept in the preference store (guides, the three-star tip). They only ever grow, so a
// negative stored value can only be a wrapped-around or tampered one: it reads as "very many", which
// keeps a shown-once guide shown and a used-up tip used up.
class StoredCount {
public:
    // The count under `key`, 0 when absent; a negative value is logged and read as the maximum.
    static int Read(std::string_view key);
    // count + 1 without wrapping past the maximum.
    static int Increment(int count);
};

}  // namespace game
