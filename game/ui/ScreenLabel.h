#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

// A centred, non-clickable text of a built screen, in the player's language: `cn` for a Chinese player
// when it is given, `en` otherwise.
engine::Text* ScreenLabel(const char* name, engine::Transform* parent, const std::string& en, const std::string& cn,
                          int size, engine::Color color, engine::Vec2 pos, engine::Vec2 box, bool bold = false);

}  // namespace game
