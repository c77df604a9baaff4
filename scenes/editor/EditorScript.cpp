/*
 * Turns the text of an editor script into a list of commands, without running any of them.
 * ScriptReader splits the text into lines and words, and ParseCommand turns each line into one
 * EditorCommand or a reason for refusing it. Key names go through ParseKey, which adds a few short
 * names to the engine's own chord syntax.
 */
#include "scenes/editor/EditorScript.h"

#include "scenes/common/ScriptReader.h"

namespace {

using Kind = EditorCommand::Kind;

// Changes ASCII letters only; other bytes, such as those of UTF-8 text, pass through untouched.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// One line's command, or why it is not one.
std::string ParseCommand(const ScriptReader::Line& line, EditorCommand& cmd) {
    const std::vector<std::string>& tokens = line.words;
    // Relies on the line having at least one word, so blank and comment lines must be dropped
    // before this is called.
    const std::string& verb = tokens[0];
    if (verb == "key") {
        if (tokens.size() != 2) return "'key' takes one key or chord";
        auto chord = EditorScript::ParseKey(tokens[1]);
        if (!chord) return "unknown key '" + tokens[1] + "'";
        cmd.kind = Kind::Key;
        cmd.chord = *chord;
    } else if (verb == "type") {
        // The rest of the line as it stands, but for the one space after the verb and trailing blanks.
        const size_t at = line.text.find("type") + 4;
        // For "type  a b " `at` is 4, the text from 5 on is " a b ", and trimming leaves " a b":
        // extra leading spaces count as typed. A bare "type" gives an empty text and is still
        // accepted.
        std::string_view rest = at < line.text.size() ? line.text.substr(at + 1) : std::string_view();
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
        cmd.kind = Kind::Type;
        cmd.text = std::string(rest);
    } else if (verb == "click" || verb == "rclick") {
        if (!ScriptReader::ParseNumbers(line, {&cmd.x1, &cmd.y1})) return "'" + verb + "' takes two numbers X Y";
        cmd.kind = verb == "click" ? Kind::Click : Kind::RightClick;
    } else if (verb == "drag" || verb == "shift-drag") {
        if (!ScriptReader::ParseNumbers(line, {&cmd.x1, &cmd.y1, &cmd.x2, &cmd.y2}))
            return "'" + verb + "' takes four numbers X1 Y1 X2 Y2";
        cmd.kind = verb == "drag" ? Kind::Drag : Kind::ShiftDrag;
    } else if (verb == "wait") {
        // Both ends are allowed. The cast in the message prints the limit as 600 rather than
        // 600.000000.
        if (!ScriptReader::ParseNumbers(line, {&cmd.x1}) || cmd.x1 < 0 || cmd.x1 > EditorScript::kMaxWaitSeconds)
            return "'wait' takes seconds from 0 to " + std::to_string(static_cast<int>(EditorScript::kMaxWaitSeconds));
        cmd.kind = Kind::Wait;
    } else {
        return "unknown command '" + verb + "'";
    }
    // An empty string means success.
    return {};
}

}  // namespace

std::optional<engine::KeyChord> EditorScript::ParseKey(const std::string& name) {
    // Lower case serves only to match the short names, and only as the whole name: "ESC" matches,
    // while "ctrl+del" goes on to ParseChord as written.
    const std::string n = Lower(name);
    if (n == ":") return engine::KeyChord{engine::KeyCode::Semicolon, engine::kModShift};
    if (n == "esc") return engine::KeyChord{engine::KeyCode::Escape, engine::kModNone};
    if (n == "enter") return engine::KeyChord{engine::KeyCode::Return, engine::kModNone};
    if (n == "del") return engine::KeyChord{engine::KeyCode::Delete, engine::kModNone};
    return engine::InputBindings::ParseChord(name);
}

std::optional<EditorScript> EditorScript::Parse(const std::string& text, std::string& error) {
    auto commands = ScriptReader::ReadCommands<EditorCommand>(text, ParseCommand, error);
    if (!commands) return std::nullopt;
    EditorScript script;
    script.mCommands = std::move(*commands);
    return script;
}

std::optional<EditorScript> EditorScript::Load(const std::string& path, std::string& error) {
    return ScriptReader::Load<EditorScript>(path, error);
}
