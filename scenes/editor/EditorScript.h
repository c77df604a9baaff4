#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"

// What a headless editor run does, one command a line:
//   key NAME              press and release a key or chord: "a", "ctrl+s", "shift+l", ":", "escape", "f5"
//   type TEXT             type the rest of the line (into the prompt, when it is shown)
//   click X Y             press and release the left button at a world point
//   drag X1 Y1 X2 Y2      press at the first world point, move to the second, release there
//   shift-drag X1 Y1 X2 Y2  the same with Shift held
//   rclick X Y            press and release the right button
//   wait SECONDS          let time pass
// '#' starts a comment; blank lines are skipped.
struct EditorCommand {
    enum class Kind { Key, Type, Click, RightClick, Drag, ShiftDrag, Wait };
    Kind kind = Kind::Wait;
    engine::KeyChord chord;
    std::string text;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // world points, or seconds in x1 for Wait
    int line = 0;
};

class EditorScript {
public:
    static constexpr float kMaxWaitSeconds = 600;

    // Parses the whole text; on the first bad line nothing, with "line N: reason" in `error`.
    static std::optional<EditorScript> Parse(const std::string& text, std::string& error);
    static std::optional<EditorScript> Load(const std::string& path, std::string& error);
    // "ctrl+s", ":", "esc", "enter", "del": a key with its modifiers.
    static std::optional<engine::KeyChord> ParseKey(const std::string& name);

    const std::vector<EditorCommand>& commands() const { return mCommands; }

private:
    std::vector<EditorCommand> mCommands;
};
