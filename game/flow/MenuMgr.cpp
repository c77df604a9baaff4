#include "game/flow/MenuMgr.h"

namespace game {

// False at program start: the first menu of a run opens on the main menu.
bool MenuMgr::sJumpToLevelPageAtStartup = false;

}  // namespace game
