#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace game {

// A UI button drawn by the packaged sprite `sprite`, swapping to sprite + "_Pressed" while held when
// that exists, and clicking with "ButtonClick".
engine::Button* ScreenButton(const char* name, engine::Transform* parent, const std::string& sprite, engine::Vec2 pos,
                             engine::Vec2 size);

}  // namespace game
