#pragma once
#include <string>
#include <string_view>

namespace game {

// The player's choice to see a symbol on every ball colour, for telling colours apart by shape. The
// symbol looks are separate textures under "Balls/Symbols/", so every look of a coloured ball (field,
// queue, flying, splitting and changing frames) follows the setting through one lookup.
class ColorSymbols {
public:
    static constexpr const char* kPrefKey = "ColorSymbols";

    static bool Enabled();
    // Stores the choice and drops the cached ball looks; what is on screen is refreshed by its owners
    // (GameMap::RefreshBallLooks, Shooter::RefreshSlotLooks).
    static void SetEnabled(bool on);

    // The texture name under "Balls/" of a colour look ("Red", "Split_Red_0"): the symbol variant when
    // the setting is on.
    static std::string LookName(std::string_view look);
};

}  // namespace game
