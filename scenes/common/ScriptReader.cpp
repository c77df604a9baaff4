/*
 * Splits script text into numbered lines and words and hands each line that has words to a
 * callback, whose non-empty answer ends the reading with a located error. ReadFile supplies the
 * text under a size cap, and the number parsers let callbacks check their arguments.
 */
#include "scenes/common/ScriptReader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

bool ScriptReader::Read(std::string_view text, const Command& command, std::string& error) {
    Line line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++line.number;
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        if (auto hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // A view into the caller's buffer, so a callback has to copy it to keep it longer than
        // that buffer.
        line.text = raw;
        line.words.clear();
        std::istringstream words{std::string(raw)};
        for (std::string w; words >> w;) line.words.push_back(std::move(w));
        if (line.words.empty()) continue;
        if (std::string why = command(line); !why.empty()) {
            error = "line " + std::to_string(line.number) + ": " + why;
            return false;
        }
    }
    return true;
}

std::optional<std::string> ScriptReader::ReadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::string text;
    char chunk[1 << 16];
    // A short final chunk fails the read, so gcount keeps its bytes from being lost: 70000 bytes
    // arrive as 65536 and then 4464.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) {
            error = path + " is too large for a script (over " + std::to_string(kMaxFileBytes >> 20) + " MB)";
            return std::nullopt;
        }
    }
    return text;
}

bool ScriptReader::ParseNumber(const std::string& word, float& out) {
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // Rejects "12px", because parsing must reach the end of the word, and "inf" or "nan", which
    // from_chars itself accepts.
    return ec == std::errc() && ptr == word.data() + word.size() && std::isfinite(out);
}

bool ScriptReader::ParseNumbers(const Line& line, const std::vector<float*>& out) {
    if (line.words.size() != out.size() + 1) return false;
    // On false, outputs before the bad word have already been overwritten.
    for (size_t i = 0; i < out.size(); ++i)
        if (!ParseNumber(line.words[i + 1], *out[i])) return false;
    return true;
}
