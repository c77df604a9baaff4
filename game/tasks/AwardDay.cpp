/*
 * Loads the menu scene as soon as the component starts.
 */
#include "game/tasks/AwardDay.h"

#include "engine/core/SceneManager.h"

namespace game {

void AwardDay::Start() { engine::SceneManager::LoadScene(kMenuScene); }

}  // namespace game
