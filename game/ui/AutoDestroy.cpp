#include "game/ui/AutoDestroy.h"

#include "engine/core/GameObject.h"

namespace game {

// Schedules the delayed destroy once, with the delay set by then.
void AutoDestroy::Start() { engine::Object::Destroy(gameObject(), time); }

}  // namespace game
