#include "scenes/runner/ScenarioScript.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

bool ParseFloat(const std::string& token, float& out) {
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
    return ec == std::errc() && ptr == token.data() + token.size() && std::isfinite(out);
}

}  // namespace

std::optional<ScenarioScript> ScenarioScript::Parse(const std::string& text, std::string& error) {
    ScenarioScript script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> tokens;
        for (std::string t; words >> t;) tokens.push_back(t);
        if (tokens.empty()) continue;
        const std::string& verb = tokens[0];
        ScenarioCommand cmd{ScenarioCommand::Kind::Shoot, 0, 0, lineNo, {}};
        if (verb == "shoot" || verb == "press" || verb == "move" || verb == "release") {
            if (tokens.size() != 3) return fail("'" + verb + "' takes two numbers X Y");
            if (!ParseFloat(tokens[1], cmd.x) || !ParseFloat(tokens[2], cmd.y))
                return fail("'" + verb + "' needs numbers, got '" + tokens[1] + " " + tokens[2] + "'");
            cmd.kind = verb == "shoot"   ? ScenarioCommand::Kind::Shoot
                       : verb == "press" ? ScenarioCommand::Kind::Press
                       : verb == "move"  ? ScenarioCommand::Kind::Move
                                         : ScenarioCommand::Kind::Release;
        } else if (verb == "wait") {
            if (tokens.size() != 2 || !ParseFloat(tokens[1], cmd.x) || cmd.x < 0)
                return fail("'wait' takes one number of seconds >= 0");
            cmd.kind = ScenarioCommand::Kind::Wait;
        } else if (verb == "tap") {
            if (tokens.size() == 2) {
                cmd.kind = ScenarioCommand::Kind::TapName;
                cmd.name = tokens[1];
            } else if (tokens.size() == 3 && ParseFloat(tokens[1], cmd.x) && ParseFloat(tokens[2], cmd.y)) {
                cmd.kind = ScenarioCommand::Kind::TapPoint;
            } else {
                return fail("'tap' takes an object NAME or two numbers X Y");
            }
        } else if (verb == "key" || verb == "hold") {
            const bool hold = verb == "hold";
            if (tokens.size() != (hold ? 3u : 2u)) return fail(hold ? "'hold' takes a key NAME and seconds" : "'key' takes a key NAME");
            cmd.key = engine::KeyCodeFromName(tokens[1]);
            if (cmd.key == engine::KeyCode::None) return fail("no key named '" + tokens[1] + "'");
            if (hold && (!ParseFloat(tokens[2], cmd.x) || cmd.x < 0)) return fail("'hold' needs seconds >= 0");
            cmd.kind = hold ? ScenarioCommand::Kind::Hold : ScenarioCommand::Kind::Key;
        } else if (verb == "stick") {
            if (tokens.size() != 3) return fail("'stick' takes an AXIS and a value");
            if (!engine::GamepadAxisFromName(tokens[1], cmd.axis)) return fail("no stick axis named '" + tokens[1] + "'");
            if (!ParseFloat(tokens[2], cmd.x) || cmd.x < -1 || cmd.x > 1) return fail("'stick' needs a value in -1..1");
            cmd.kind = ScenarioCommand::Kind::Stick;
        } else if (verb == "continue") {
            if (tokens.size() != 1) return fail("'continue' takes no argument");
            cmd.kind = ScenarioCommand::Kind::Continue;
        } else {
            return fail("unknown command '" + verb + "'");
        }
        script.mCommands.push_back(cmd);
    }
    return script;
}

std::optional<ScenarioScript> ScenarioScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), error);
}
