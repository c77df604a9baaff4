/*
 * Hands the owning object to the engine's keep-alive call on start.
 */
#include "game/flow/DontDestroy.h"

#include "engine/core/GameObject.h"

namespace game {

void DontDestroy::Start() { engine::Object::DontDestroyOnLoad(gameObject()); }

}  // namespace game
