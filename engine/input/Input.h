#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

struct InputEvent;

// The input of the current frame. Everything that happened since the previous frame is applied, in
// order, in the frame's input phase: a key or button reads "down" for exactly the frame it went
// down, "up" for the frame it went up, and both when it went down and up between two frames.
// Positions are screen pixels with the origin at the bottom left.
class Input {
public:
    // Mouse buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 mousePosition();
    static Vec2 mouseScrollDelta();

    static int touchCount();
    // Touches in the order their fingers went down. An index out of range is logged and reads as a
    // cancelled touch with fingerId -1.
    static Touch GetTouch(int index);

    // The game's pointer: the left mouse button, or the first finger — the one that went down while
    // no other finger was on the screen — until it lifts. A cancelled touch also ends the press.
    static bool PointerDown();
    static bool PointerHeld();
    static bool PointerUp();
    static Vec2 PointerPosition();

    // Game controller sticks and triggers (the first connected controller that moved them).
    static float GetGamepadAxis(GamepadAxis axis);

    // What the player used last: a pointer (mouse or touch), the keyboard or a game controller. Screens
    // show a focus highlight only for keys and controllers.
    enum class Device { Pointer, Keyboard, Gamepad };
    static Device lastDevice();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Down, or repeated by the keyboard while held (for text editing).
    static bool GetKeyRepeat(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    // Text typed this frame, UTF-8.
    static const std::string& inputString();

    // Named buttons and axes of InputBindings. A button is pressed when one of its chords' key goes
    // down with exactly the chord's modifiers held, and stays pressed until that key is released,
    // whatever happens to the modifiers meanwhile. Unknown names are logged once and read as idle.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // Input made by tests and tools; it is seen in the next input phase exactly like real input.
    static void InjectPointerDown(float x, float y);
    static void InjectPointerMove(float x, float y);
    static void InjectPointerUp(float x, float y);
    static void InjectMouseButton(int button, bool down);
    static void InjectMouseMove(float x, float y);
    static void InjectWheel(float dx, float dy);
    static void InjectKey(KeyCode key, bool down);  // game controller buttons are keys too
    static void InjectGamepadAxis(GamepadAxis axis, float value);
    // `finger` is any number naming the finger until it lifts; phases Began, Moved, Ended, Canceled.
    static void InjectTouch(int64_t finger, TouchPhase phase, float x, float y);
    static void InjectText(std::string_view utf8);
    // The window lost the keyboard: every held key and button is released, every touch cancelled.
    static void InjectFocusLost();

    // Forgets all state and queued input.
    static void Reset();

    static constexpr int kMaxTouches = 10;
    static constexpr size_t kMaxQueuedEvents = 4096;
    static constexpr size_t kMaxTextPerFrame = 1024;
    // Stick movement under this is noise from a resting stick.
    static constexpr float kGamepadDeadZone = 0.25f;

private:
    friend class InputSystem;
    static void Enqueue(InputEvent event);
    // Starts a frame: clears the previous frame's edges, applies the queued events, moves the axes.
    static void ProcessFrame(float deltaSeconds);
};

}  // namespace engine
