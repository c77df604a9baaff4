/*
 * Switches a static flag that code can read without finding the component.
 */
#include "game/ui/DebugMode.h"

namespace game {

void DebugMode::OnEnable() { IsDebugMode = true; }

void DebugMode::OnDisable() { IsDebugMode = false; }

}  // namespace game
