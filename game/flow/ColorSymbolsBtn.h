#pragma once
#include "game/ui/SettingSwitch.h"

namespace game {

// The switch for the colour symbols: flips the stored setting and shows the balls on screen (the field
// and the queue) in their new looks at once.
class ColorSymbolsBtn : public SettingSwitch {
public:
    ColorSymbolsBtn();
    // The setting, with what is on screen refreshed.
    static void Apply(bool on);
};

}  // namespace game
