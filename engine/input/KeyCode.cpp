/*
 * Translates key codes and gamepad axes to names and back, and keys to modifier bits. Both name
 * tables are constant and indexed by the enum's number, so finding a name is an array read, while
 * finding a code is a linear scan. Input that matches nothing gives an empty name, KeyCode::None
 * or false rather than an error.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

// The position is the enum value, so a new key must go into the enum and this table at the same
// place. A is 1, hence kNames[1] is "A".
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Return", "Escape", "Backspace", "Tab", "Space", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Quote", "Comma", "Period", "Slash",
    "BackQuote",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadPeriod", "KeypadDivide", "KeypadMultiply", "KeypadMinus", "KeypadPlus", "KeypadEnter",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "LeftSuper", "RightSuper",
    "Mouse0", "Mouse1", "Mouse2", "Mouse3", "Mouse4",
    "GamepadA", "GamepadB", "GamepadX", "GamepadY", "GamepadBack", "GamepadStart", "GamepadLeftShoulder",
    "GamepadRightShoulder", "GamepadDpadUp", "GamepadDpadDown", "GamepadDpadLeft", "GamepadDpadRight",
};
// A forgotten name shifts the rest down and leaves the last slot empty, which stops the build
// here. The check reads the last entry alone, so the order in between is up to whoever edits the
// table.
static_assert(kNames[kKeyCodeCount - 1] == "GamepadDpadRight", "one name per key code, in order");

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // std::tolower is undefined for negative values other than EOF, and a plain char can be
    // negative, hence the casts to unsigned char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

uint8_t ModifierOfKey(KeyCode key) {
    switch (key) {
        case KeyCode::LeftControl:
        case KeyCode::RightControl: return kModCtrl;
        case KeyCode::LeftShift:
        case KeyCode::RightShift: return kModShift;
        case KeyCode::LeftAlt:
        case KeyCode::RightAlt: return kModAlt;
        case KeyCode::LeftSuper:
        case KeyCode::RightSuper: return kModSuper;
        default: return kModNone;
    }
}

std::string_view KeyCodeName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    // The bounds test also covers KeyCode::Count, which is one past the last name.
    return i < kNames.size() ? kNames[i] : std::string_view();
}

KeyCode KeyCodeFromName(std::string_view name) {
    if (name.empty()) return KeyCode::None;
    // Starts at 1 because slot 0 is the empty name of None.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (EqualNoCase(kNames[i], name)) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

namespace {
constexpr std::array<std::string_view, kGamepadAxisCount> kAxisNames = {"LeftX", "LeftY", "RightX",
                                                                        "RightY", "TriggerLeft", "TriggerRight"};
}

std::string_view GamepadAxisName(GamepadAxis axis) {
    auto i = static_cast<size_t>(axis);
    return i < kAxisNames.size() ? kAxisNames[i] : std::string_view();
}

// On failure `out` keeps the value the caller gave it.
bool GamepadAxisFromName(std::string_view name, GamepadAxis& out) {
    for (size_t i = 0; i < kAxisNames.size(); ++i)
        if (kAxisNames[i] == name) {
            out = static_cast<GamepadAxis>(i);
            return true;
        }
    return false;
}

}  // namespace engine
