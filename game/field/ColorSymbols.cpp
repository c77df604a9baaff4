/*
 * Reads and stores the symbol setting, and turns Red into Symbols/Red while it is on.
 */
#include "game/field/ColorSymbols.h"

#include "engine/platform/PlayerPrefs.h"
#include "game/field/Ball.h"

namespace game {

bool ColorSymbols::Enabled() { return engine::PlayerPrefs::GetBool(kPrefKey, false); }

void ColorSymbols::SetEnabled(bool on) {
    // An unchanged choice costs neither a save nor a cache rebuild.
    if (on == Enabled()) return;
    engine::PlayerPrefs::SetBool(kPrefKey, on);
    engine::PlayerPrefs::Save();
    Ball::ResetSpriteCaches();
}

std::string ColorSymbols::LookName(std::string_view look) {
    return Enabled() ? "Symbols/" + std::string(look) : std::string(look);
}

}  // namespace game
