#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// Keys by what is printed on them (the layout's letters), plus the mouse buttons, so that one table
// binds both.
enum class KeyCode : uint16_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Return, Escape, Backspace, Tab, Space, Delete, Insert, Home, End, PageUp, PageDown,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Comma, Period, Slash, BackQuote,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftSuper, RightSuper,
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4,  // left, right, middle, back, forward
    // Game controller buttons by position (A is the bottom face button).
    GamepadA, GamepadB, GamepadX, GamepadY, GamepadBack, GamepadStart, GamepadLeftShoulder, GamepadRightShoulder,
    GamepadDpadUp, GamepadDpadDown, GamepadDpadLeft, GamepadDpadRight,
    Count
};

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);
constexpr int kMouseButtonCount = 5;

constexpr bool IsGamepadKey(KeyCode key) { return key >= KeyCode::GamepadA && key < KeyCode::Count; }
constexpr bool IsMouseKey(KeyCode key) { return key >= KeyCode::Mouse0 && key <= KeyCode::Mouse4; }

// Game controller sticks and triggers. Sticks read -1..1 with right and up positive; triggers 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

constexpr KeyCode MouseButtonKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

// Held modifiers as bits; either key of a pair counts.
enum Modifier : uint8_t { kModNone = 0, kModCtrl = 1, kModShift = 2, kModAlt = 4, kModSuper = 8 };

// The modifier bit a key belongs to, kModNone for other keys.
uint8_t ModifierOfKey(KeyCode key);

// "A", "Return", "LeftArrow", "Mouse0", ...; "" for None. Names are the enum's; lookup ignores case.
std::string_view KeyCodeName(KeyCode key);
KeyCode KeyCodeFromName(std::string_view name);

// "LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight"; lookup is exact. False for
// any other name.
std::string_view GamepadAxisName(GamepadAxis axis);
bool GamepadAxisFromName(std::string_view name, GamepadAxis& out);

}  // namespace engine
