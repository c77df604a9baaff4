/*
 * Keeps one process-wide table that maps names to key chords and axes, and turns chord text such
 * as "Ctrl+S" into a chord. The first call that reaches T() builds the table with its defaults,
 * and later edits change it in place. Each edit raises the revision, so a reader holding
 * per-binding state compares one number instead of the contents. Text passes through ParseChord
 * and KeyFromToken before AddChord stores it, while a ready-made KeyChord is only range-checked
 * first. The table has no lock, so it must not be edited while another thread reads it.
 */
#include "engine/input/InputBindings.h"

#include <algorithm>
#include <tuple>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The revision starts at 1 and is only ever raised, even by a reset, so a number noted earlier
// does not match a table edited since.
struct Table {
    std::vector<ButtonBinding> buttons;
    std::vector<AxisBinding> axes;
    uint64_t revision = 1;
};

void FillDefaults(Table& t);

// FillDefaults gets a local table by reference, because calling T() from inside this initialiser
// would re-enter the static while it is still being built.
Table& T() {
    static Table table = [] {
        Table t;
        FillDefaults(t);
        return t;
    }();
    return table;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Case is ignored, so "ctrl" and "CTRL" both match "Ctrl". The sizes are compared first because
// the loop indexes both strings by the word's length.
bool Is(std::string_view token, std::initializer_list<std::string_view> words) {
    for (auto w : words) {
        if (token.size() != w.size()) continue;
        bool same = true;
        for (size_t i = 0; i < w.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(token[i])) == std::tolower(static_cast<unsigned char>(w[i]));
        if (same) return true;
    }
    return false;
}

// Single letters and digits are computed, a few short spellings are mapped by hand, and whatever
// is left goes to KeyCodeFromName. ParseChord treats a result of None as a malformed chord.
KeyCode KeyFromToken(std::string_view token) {
    if (token.size() == 1) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
        // Relies on the letters, and below on the digits, being consecutive in KeyCode: "s"
        // becomes 'S', 18 places after 'A', which gives KeyCode::A + 18.
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    if (Is(token, {"Enter"})) return KeyCode::Return;
    if (Is(token, {"Esc"})) return KeyCode::Escape;
    if (Is(token, {"Del"})) return KeyCode::Delete;
    if (Is(token, {"Left"})) return KeyCode::LeftArrow;
    if (Is(token, {"Right"})) return KeyCode::RightArrow;
    if (Is(token, {"Up"})) return KeyCode::UpArrow;
    if (Is(token, {"Down"})) return KeyCode::DownArrow;
    return KeyCodeFromName(token);
}

// Finds or creates the button and adds the chord unless it is already listed. The revision rises
// even when the chord was a duplicate.
void AddChord(Table& t, std::string_view name, KeyChord chord) {
    auto it = std::find_if(t.buttons.begin(), t.buttons.end(), [&](const ButtonBinding& b) { return b.name == name; });
    if (it == t.buttons.end()) {
        t.buttons.push_back({std::string(name), {}});
        // push_back may have moved the vector's storage, so the iterator has to be taken again.
        it = t.buttons.end() - 1;
    }
    if (std::find(it->chords.begin(), it->chords.end(), chord) == it->chords.end()) it->chords.push_back(chord);
    ++t.revision;
}

AxisBinding KeyAxis(std::string name, std::vector<KeyCode> positive, std::vector<KeyCode> negative,
                    std::optional<GamepadAxis> stick) {
    AxisBinding a;
    a.name = std::move(name);
    a.positive = std::move(positive);
    a.negative = std::move(negative);
    a.gamepadAxis = stick;
    return a;
}

AxisBinding MouseAxis(std::string name, AxisSource source, float scale) {
    AxisBinding a;
    a.name = std::move(name);
    a.source = source;
    a.scale = scale;
    return a;
}

// Starts from empty lists, so a reset drops custom bindings instead of merging them with the
// defaults.
void FillDefaults(Table& t) {
    t.buttons.clear();
    t.axes.clear();
    AddChord(t, "Submit", {KeyCode::Return});
    AddChord(t, "Submit", {KeyCode::KeypadEnter});
    AddChord(t, "Submit", {KeyCode::GamepadA});
    AddChord(t, "Cancel", {KeyCode::Escape});
    AddChord(t, "Cancel", {KeyCode::GamepadB});
    for (auto [name, key, pad] : {std::tuple{"Up", KeyCode::UpArrow, KeyCode::GamepadDpadUp},
                                  std::tuple{"Down", KeyCode::DownArrow, KeyCode::GamepadDpadDown},
                                  std::tuple{"Left", KeyCode::LeftArrow, KeyCode::GamepadDpadLeft},
                                  std::tuple{"Right", KeyCode::RightArrow, KeyCode::GamepadDpadRight}}) {
        AddChord(t, name, {key});
        AddChord(t, name, {pad});
    }
    AddChord(t, "Save", {KeyCode::S, kModCtrl});
    AddChord(t, "Open", {KeyCode::O, kModCtrl});
    AddChord(t, "Undo", {KeyCode::Z, kModCtrl});
    AddChord(t, "Redo", {KeyCode::Y, kModCtrl});
    AddChord(t, "Redo", {KeyCode::Z, kModCtrl | kModShift});
    AddChord(t, "Add", {KeyCode::A});
    AddChord(t, "Delete", {KeyCode::Delete});
    AddChord(t, "Delete", {KeyCode::Backspace});
    AddChord(t, "ChangeColor", {KeyCode::C});
    AddChord(t, "AddLayer", {KeyCode::L});
    AddChord(t, "InputCmd", {KeyCode::Tab});
    AddChord(t, "Shift", {KeyCode::LeftShift});
    AddChord(t, "Shift", {KeyCode::RightShift});
    AddChord(t, "Fire1", {KeyCode::Mouse0});
    AddChord(t, "Fire2", {KeyCode::Mouse1});
    t.axes.push_back(KeyAxis("Horizontal", {KeyCode::RightArrow, KeyCode::D, KeyCode::GamepadDpadRight},
                             {KeyCode::LeftArrow, KeyCode::A, KeyCode::GamepadDpadLeft}, GamepadAxis::LeftX));
    t.axes.push_back(KeyAxis("Vertical", {KeyCode::UpArrow, KeyCode::W, KeyCode::GamepadDpadUp},
                             {KeyCode::DownArrow, KeyCode::S, KeyCode::GamepadDpadDown}, GamepadAxis::LeftY));
    t.axes.push_back(MouseAxis("Mouse X", AxisSource::MouseX, 0.1f));
    t.axes.push_back(MouseAxis("Mouse Y", AxisSource::MouseY, 0.1f));
    t.axes.push_back(MouseAxis("Mouse ScrollWheel", AxisSource::MouseWheel, 0.1f));
    // AddChord has counted only the button edits; this step covers the axes.
    ++t.revision;
}

}  // namespace

void InputBindings::ResetToDefaults() { FillDefaults(T()); }

void InputBindings::Clear() {
    T().buttons.clear();
    T().axes.clear();
    ++T().revision;
}

void InputBindings::BindButton(std::string_view name, KeyChord chord) {
    // The upper bound catches integers cast to KeyCode that lie past the last key.
    if (name.empty() || chord.key == KeyCode::None || chord.key >= KeyCode::Count) {
        Log::Error("InputBindings:Bad binding for button '" + std::string(name) + "'");
        return;
    }
    AddChord(T(), name, chord);
}

bool InputBindings::BindButton(std::string_view name, std::string_view chordText) {
    auto chord = ParseChord(chordText);
    // ParseChord has already refused a missing key, so only the name is left to check. On failure
    // the table and its revision stay as they were.
    if (!chord || name.empty()) {
        Log::Error("InputBindings:Cannot bind '" + std::string(name) + "' to '" + std::string(chordText) + "'");
        return false;
    }
    AddChord(T(), name, *chord);
    return true;
}

void InputBindings::UnbindButton(std::string_view name) {
    std::erase_if(T().buttons, [&](const ButtonBinding& b) { return b.name == name; });
    ++T().revision;
}

void InputBindings::BindAxis(AxisBinding axis) {
    if (axis.name.empty()) {
        Log::Error("InputBindings:An axis needs a name");
        return;
    }
    auto& axes = T().axes;
    // The search has to finish before axis is moved from, since it compares against axis.name. A
    // replaced axis keeps its place in the list.
    auto it = std::find_if(axes.begin(), axes.end(), [&](const AxisBinding& a) { return a.name == axis.name; });
    if (it != axes.end())
        *it = std::move(axis);
    else
        axes.push_back(std::move(axis));
    ++T().revision;
}

void InputBindings::UnbindAxis(std::string_view name) {
    std::erase_if(T().axes, [&](const AxisBinding& a) { return a.name == name; });
    ++T().revision;
}

// Names must match exactly, case included; an unknown name gives null. The pointer leads into the
// table's vector, so do not keep it across an edit, which can move or destroy the entry.
const ButtonBinding* InputBindings::FindButton(std::string_view name) {
    for (auto& b : T().buttons)
        if (b.name == name) return &b;
    return nullptr;
}

const AxisBinding* InputBindings::FindAxis(std::string_view name) {
    for (auto& a : T().axes)
        if (a.name == name) return &a;
    return nullptr;
}

const std::vector<ButtonBinding>& InputBindings::Buttons() { return T().buttons; }
const std::vector<AxisBinding>& InputBindings::Axes() { return T().axes; }
uint64_t InputBindings::Revision() { return T().revision; }

// Reads one token per pass. In "Ctrl+Shift+Z" the first two passes set the Ctrl and Shift bits,
// and the third finds no further '+', so Z is the key. A key must come last and modifiers alone
// are refused.
std::optional<KeyChord> InputBindings::ParseChord(std::string_view text) {
    text = Trim(text);
    if (text.empty() || text.size() > 64) return std::nullopt;
    KeyChord chord;
    while (true) {
        size_t plus = text.find('+');
        std::string_view token = Trim(text.substr(0, plus));
        // Refuses "Ctrl+", "+S" and "Ctrl++S", so a '+' is always a separator and cannot itself be
        // written as the key.
        if (token.empty()) return std::nullopt;
        if (plus == std::string_view::npos) {
            chord.key = KeyFromToken(token);
            if (chord.key == KeyCode::None) return std::nullopt;
            return chord;
        }
        if (Is(token, {"Ctrl", "Control"}))
            chord.modifiers |= kModCtrl;
        else if (Is(token, {"Shift"}))
            chord.modifiers |= kModShift;
        else if (Is(token, {"Alt"}))
            chord.modifiers |= kModAlt;
        else if (Is(token, {"Super", "Cmd", "Win"}))
            chord.modifiers |= kModSuper;
        else
            return std::nullopt;
        text.remove_prefix(plus + 1);
    }
}

}  // namespace engine
