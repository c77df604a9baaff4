#pragma once
#include <cstdint>
#include <string>

namespace game {

// The text of an award dialog: the item's name large and yellow, its description below.
class ItemAwardText {
public:
    // Empty for an item without a record.
    static std::string Of(uint16_t itemID);
};

}  // namespace game
