#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the command scripts of the game and the editor share: one command a line, words split on
// white space, '#' to the end of a line a comment, blank lines skipped, and errors that name their line.
class ScriptReader {
public:
    // A script is typed by hand; anything this big is not one.
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;

    struct Line {
        int number = 0;
        std::string_view text;  // without its comment and line ending
        std::vector<std::string> words;
    };
    // Gets each line that has words; answers why the line is bad, or an empty string.
    using Command = std::function<std::string(const Line&)>;

    // Stops at the first bad line: false, with "line N: reason" in `error`.
    static bool Read(std::string_view text, const Command& command, std::string& error);
    // The whole file, or nullopt with the reason in `error`.
    static std::optional<std::string> ReadFile(const std::string& path, std::string& error);
    // A finite number, the whole word.
    static bool ParseNumber(const std::string& word, float& out);
    // words[1..] as numbers into `out`, when there are exactly that many.
    static bool ParseNumbers(const Line& line, const std::vector<float*>& out);

    // Every line made into a command by `parse(line, command)`, which answers as a Command does; each
    // command is told its line number.
    template <typename Cmd, typename ParseLine>
    static std::optional<std::vector<Cmd>> ReadCommands(std::string_view text, ParseLine parse, std::string& error) {
        std::vector<Cmd> commands;
        const bool read = Read(
            text,
            [&](const Line& line) {
                Cmd cmd{};
                cmd.line = line.number;
                std::string why = parse(line, cmd);
                if (why.empty()) commands.push_back(std::move(cmd));
                return why;
            },
            error);
        if (!read) return std::nullopt;
        return commands;
    }

    // Parse(text, error) of a script type, on the text of a file.
    template <typename Script>
    static std::optional<Script> Load(const std::string& path, std::string& error) {
        auto text = ReadFile(path, error);
        if (!text) return std::nullopt;
        return Script::Parse(*text, error);
    }
};
