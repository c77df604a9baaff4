#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

// A key with the modifiers that must be held with it, e.g. Ctrl+S. The modifiers held must be exactly
// these, so Ctrl+S does not also press a button bound to plain S.
struct KeyChord {
    KeyCode key = KeyCode::None;
    uint8_t modifiers = kModNone;
    bool operator==(const KeyChord&) const = default;
};

struct ButtonBinding {
    std::string name;
    std::vector<KeyChord> chords;  // any of them presses the button
};

enum class AxisSource { Keys, MouseX, MouseY, MouseWheel };

// A named axis in [-1, 1]. Key axes move towards their target by `sensitivity` per second, fall back
// by `gravity` per second when no key is held, and jump to 0 first when reversed (`snap`). Modifiers
// do not matter for axis keys. A key axis with a `gamepadAxis` follows that stick directly while no key
// is held and the stick is tilted past its dead zone. Mouse axes report the frame's movement in pixels
// (wheel: steps) × scale.
struct AxisBinding {
    std::string name;
    AxisSource source = AxisSource::Keys;
    std::vector<KeyCode> positive;
    std::vector<KeyCode> negative;
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    bool snap = true;
    float scale = 0.1f;
    std::optional<GamepadAxis> gamepadAxis;
};

// The one table of named buttons and axes. It starts with the defaults below; code may rebind.
class InputBindings {
public:
    // "Submit" Return/KeypadEnter/GamepadA, "Cancel" Escape/GamepadB, "Up"/"Down"/"Left"/"Right"
    // the arrows and the d-pad (interface navigation), "Save" Ctrl+S, "Open" Ctrl+O, "Undo" Ctrl+Z,
    // "Redo" Ctrl+Y and Ctrl+Shift+Z, "Add" A, "Delete" Delete/Backspace, "ChangeColor" C,
    // "AddLayer" L, "InputCmd" Tab, "Shift" either Shift, "Fire1" Mouse0, "Fire2" Mouse1;
    // axes "Horizontal" (Left/Right, A/D, d-pad, left stick), "Vertical" (Down/Up, S/W, d-pad, left
    // stick), "Mouse X", "Mouse Y",
    // "Mouse ScrollWheel".
    static void ResetToDefaults();
    static void Clear();

    // Adds a chord to the button (creating it). Text form: "Ctrl+S", "Ctrl+Shift+Z", "Escape";
    // a malformed chord is logged and not bound.
    static void BindButton(std::string_view name, KeyChord chord);
    static bool BindButton(std::string_view name, std::string_view chordText);
    static void UnbindButton(std::string_view name);
    static void BindAxis(AxisBinding axis);  // replaces an axis of the same name
    static void UnbindAxis(std::string_view name);

    static const ButtonBinding* FindButton(std::string_view name);
    static const AxisBinding* FindAxis(std::string_view name);
    static const std::vector<ButtonBinding>& Buttons();
    static const std::vector<AxisBinding>& Axes();
    // Changes with every edit, so per-binding state can tell it is stale.
    static uint64_t Revision();

    static std::optional<KeyChord> ParseChord(std::string_view text);
};

}  // namespace engine
