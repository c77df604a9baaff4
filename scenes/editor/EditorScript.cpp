#include "scenes/editor/EditorScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

bool ParseFloat(const std::string& token, float& out) {
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
    return ec == std::errc() && ptr == token.data() + token.size() && std::isfinite(out);
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

std::optional<engine::KeyChord> EditorScript::ParseKey(const std::string& name) {
    const std::string n = Lower(name);
    if (n == ":") return engine::KeyChord{engine::KeyCode::Semicolon, engine::kModShift};
    if (n == "esc") return engine::KeyChord{engine::KeyCode::Escape, engine::kModNone};
    if (n == "enter") return engine::KeyChord{engine::KeyCode::Return, engine::kModNone};
    if (n == "del") return engine::KeyChord{engine::KeyCode::Delete, engine::kModNone};
    return engine::InputBindings::ParseChord(name);
}

std::optional<EditorScript> EditorScript::Parse(const std::string& text, std::string& error) {
    EditorScript script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> tokens;
        for (std::string t; words >> t;) tokens.push_back(t);
        if (tokens.empty()) continue;
        const std::string& verb = tokens[0];
        EditorCommand cmd;
        cmd.line = lineNo;
        auto numbers = [&](size_t count, float* out[]) {
            if (tokens.size() != count + 1) return false;
            for (size_t i = 0; i < count; ++i)
                if (!ParseFloat(tokens[i + 1], *out[i])) return false;
            return true;
        };
        if (verb == "key") {
            if (tokens.size() != 2) return fail("'key' takes one key or chord");
            auto chord = ParseKey(tokens[1]);
            if (!chord) return fail("unknown key '" + tokens[1] + "'");
            cmd.kind = EditorCommand::Kind::Key;
            cmd.chord = *chord;
        } else if (verb == "type") {
            const size_t at = raw.find("type") + 4;
            std::string rest = at < raw.size() ? raw.substr(at + 1) : std::string();
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
            cmd.kind = EditorCommand::Kind::Type;
            cmd.text = rest;
        } else if (verb == "click" || verb == "rclick") {
            float* out[] = {&cmd.x1, &cmd.y1};
            if (!numbers(2, out)) return fail("'" + verb + "' takes two numbers X Y");
            cmd.kind = verb == "click" ? EditorCommand::Kind::Click : EditorCommand::Kind::RightClick;
        } else if (verb == "drag" || verb == "shift-drag") {
            float* out[] = {&cmd.x1, &cmd.y1, &cmd.x2, &cmd.y2};
            if (!numbers(4, out)) return fail("'" + verb + "' takes four numbers X1 Y1 X2 Y2");
            cmd.kind = verb == "drag" ? EditorCommand::Kind::Drag : EditorCommand::Kind::ShiftDrag;
        } else if (verb == "wait") {
            float* out[] = {&cmd.x1};
            if (!numbers(1, out) || cmd.x1 < 0 || cmd.x1 > kMaxWaitSeconds)
                return fail("'wait' takes seconds from 0 to " + std::to_string(static_cast<int>(kMaxWaitSeconds)));
            cmd.kind = EditorCommand::Kind::Wait;
        } else {
            return fail("unknown command '" + verb + "'");
        }
        script.mCommands.push_back(std::move(cmd));
    }
    return script;
}

std::optional<EditorScript> EditorScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), error);
}
