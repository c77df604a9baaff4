/*
 * Turns script text into a list of typed commands. The shared reader splits the text into lines of
 * words and passes each to ParseCommand, which fills one command and answers with an empty string,
 * or with the reason the line is bad. A single bad line fails the whole parse, so a caller never
 * gets half a script.
 */
#include "scenes/runner/ScenarioScript.h"

#include "scenes/common/ScriptReader.h"

namespace {

using Kind = ScenarioCommand::Kind;

// One line's command, or why it is not one.
std::string ParseCommand(const ScriptReader::Line& line, ScenarioCommand& cmd) {
    const std::vector<std::string>& tokens = line.words;
    // Needs at least one word in the line, since the verb is read without a size check.
    const std::string& verb = tokens[0];
    if (verb == "shoot" || verb == "press" || verb == "move" || verb == "release") {
        if (tokens.size() != 3) return "'" + verb + "' takes two numbers X Y";
        if (!ScriptReader::ParseNumbers(line, {&cmd.x, &cmd.y}))
            return "'" + verb + "' needs numbers, got '" + tokens[1] + " " + tokens[2] + "'";
        // Only four verbs reach this point, so the last branch can be nothing but release.
        cmd.kind = verb == "shoot" ? Kind::Shoot : verb == "press" ? Kind::Press : verb == "move" ? Kind::Move : Kind::Release;
    } else if (verb == "wait") {
        if (!ScriptReader::ParseNumbers(line, {&cmd.x}) || cmd.x < 0) return "'wait' takes one number of seconds >= 0";
        cmd.kind = Kind::Wait;
    } else if (verb == "tap") {
        // Two words always mean a name, even when the second is a number: "tap 5" looks for an
        // object called 5.
        if (tokens.size() == 2) {
            cmd.kind = Kind::TapName;
            cmd.name = tokens[1];
        } else if (ScriptReader::ParseNumbers(line, {&cmd.x, &cmd.y})) {
            cmd.kind = Kind::TapPoint;
        } else {
            return "'tap' takes an object NAME or two numbers X Y";
        }
    } else if (verb == "key" || verb == "hold") {
        const bool hold = verb == "hold";
        if (tokens.size() != (hold ? 3u : 2u)) return hold ? "'hold' takes a key NAME and seconds" : "'key' takes a key NAME";
        cmd.key = engine::KeyCodeFromName(tokens[1]);
        // None doubles as the answer for an unknown name, so it cannot be used as a key in a
        // script.
        if (cmd.key == engine::KeyCode::None) return "no key named '" + tokens[1] + "'";
        if (hold && (!ScriptReader::ParseNumber(tokens[2], cmd.x) || cmd.x < 0)) return "'hold' needs seconds >= 0";
        cmd.kind = hold ? Kind::Hold : Kind::Key;
    } else if (verb == "stick") {
        if (tokens.size() != 3) return "'stick' takes an AXIS and a value";
        if (!engine::GamepadAxisFromName(tokens[1], cmd.axis)) return "no stick axis named '" + tokens[1] + "'";
        // Both ends are allowed: -1 and 1 pass, 1.5 is refused.
        if (!ScriptReader::ParseNumber(tokens[2], cmd.x) || cmd.x < -1 || cmd.x > 1) return "'stick' needs a value in -1..1";
        cmd.kind = Kind::Stick;
    } else if (verb == "continue") {
        if (tokens.size() != 1) return "'continue' takes no argument";
        cmd.kind = Kind::Continue;
    } else {
        return "unknown command '" + verb + "'";
    }
    return {};
}

}  // namespace

std::optional<ScenarioScript> ScenarioScript::Parse(const std::string& text, std::string& error) {
    auto commands = ScriptReader::ReadCommands<ScenarioCommand>(text, ParseCommand, error);
    if (!commands) return std::nullopt;
    ScenarioScript script;
    script.mCommands = std::move(*commands);
    return script;
}

std::optional<ScenarioScript> ScenarioScript::Load(const std::string& path, std::string& error) {
    return ScriptReader::Load<ScenarioScript>(path, error);
}
