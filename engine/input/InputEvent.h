#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// One raw input happening, from the SDL pump or injected; positions already in screen pixels
// (origin bottom left). Input applies them in order at the start of a frame.
struct InputEvent {
    enum class Type { Key, MouseMove, Wheel, Touch, Text, FocusLost, GamepadAxis };
    Type type = Type::Key;
    KeyCode key = KeyCode::None;
    bool down = false;
    bool repeat = false;
    bool hasPosition = false;  // a mouse button event carries the pointer's position
    Vec2 position;
    Vec2 wheel;
    int64_t finger = 0;
    TouchPhase phase = TouchPhase::Began;
    std::string text;
    GamepadAxis axis = GamepadAxis::LeftX;
    float axisValue = 0;
};

}  // namespace engine
