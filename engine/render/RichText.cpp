/*
 * Turns text with b, i, size and color tags into runs of a single style. Parse works in three
 * passes: Tokenize cuts the text up, MatchTags marks the tags that have a partner, and a stack of
 * styles turns those into runs. Whatever fails on the way, such as an unknown name, a bad value or
 * a missing partner, stays in the output as plain text. Tokens point into the caller's string,
 * which must live until Parse returns; the runs hold their own text.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {
namespace {

enum class Kind { Text, Open, Close };

struct Token {
    Kind kind;
    std::string name;   // lower-case tag name
    // A tag's raw text includes its brackets, so an unmatched one can be put back as typed.
    std::string_view raw;
    int size = 0;
    Color color;
    bool valid = false;  // a tag that found its partner
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // Both ends must carry the same quote mark; the length test keeps a lone quote from counting
    // as a pair.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// A tag body (between < and >) as an open or close token, or nothing when it is not a tag we know.
std::optional<Token> ParseTag(std::string_view body, std::string_view raw) {
    Token t{Kind::Open, {}, raw, 0, {}, false};
    if (!body.empty() && body.front() == '/') {
        t.kind = Kind::Close;
        t.name = Lower(body.substr(1));
        if (t.name == "b" || t.name == "i" || t.name == "size" || t.name == "color") return t;
        return std::nullopt;
    }
    auto eq = body.find('=');
    std::string name = Lower(body.substr(0, eq));
    t.name = name;
    if (eq == std::string_view::npos) {
        if (name == "b" || name == "i") return t;
        return std::nullopt;
    }
    std::string_view value = Unquote(body.substr(eq + 1));
    if (name == "size") {
        int n = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // The whole value must be a number: 12px stops at p and is rejected, which leaves the tag
        // as text.
        if (ec != std::errc() || p != value.data() + value.size() || value.empty()) return std::nullopt;
        // Too small a size rejects the tag, while too large a one is cut to the maximum.
        if (n < RichText::kMinSize) return std::nullopt;
        t.size = std::min(n, RichText::kMaxSize);
        return t;
    }
    if (name == "color") {
        auto c = RichText::ParseColor(value);
        if (!c) return std::nullopt;
        t.color = *c;
        return t;
    }
    return std::nullopt;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> out;
    size_t i = 0, textStart = 0;
    auto flushText = [&](size_t end) {
        if (end > textStart) out.push_back({Kind::Text, {}, text.substr(textStart, end - textStart), 0, {}, false});
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t close = text.find('>', i + 1);
        size_t nextOpen = text.find('<', i + 1);
        // Another < before the > means this one is a plain character. In "a < b <i>" the first is
        // passed over and the second starts a tag.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i;
            continue;
        }
        auto tag = ParseTag(text.substr(i + 1, close - i - 1), text.substr(i, close - i + 1));
        if (!tag) {
            // textStart stays put, so the unknown tag becomes part of the surrounding text token.
            i = close + 1;
            continue;
        }
        flushText(i);
        out.push_back(std::move(*tag));
        i = close + 1;
        textStart = i;
    }
    flushText(text.size());
    return out;
}

void MatchTags(std::vector<Token>& tokens) {
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.kind == Kind::Open) {
            // A close tag matches only the innermost open tag. In "<b><i>x</b></i>" the </b> finds
            // i on top and fails, then </i> matches; both b tags stay text.
            open.push_back(i);
        } else if (t.kind == Kind::Close && !open.empty() && tokens[open.back()].name == t.name) {
            tokens[open.back()].valid = true;
            t.valid = true;
            open.pop_back();
        }
    }
}

struct NamedColor {
    const char* name;
    uint32_t rgba;
};
// Packed with red in the highest byte and alpha in the lowest. Names must be lower case, because
// the lookup lowers its input before comparing.
constexpr NamedColor kNames[] = {
    {"aqua", 0x00ffffff},   {"black", 0x000000ff},   {"blue", 0x0000ffff},    {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},   {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff}, {"navy", 0x000080ff},    {"olive", 0x808000ff},
    {"orange", 0xffa500ff}, {"purple", 0x800080ff},  {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},   {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

Color FromRgba(uint32_t v) {
    return Color::FromBytes((v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        for (char c : hex)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        uint32_t v = 0;
        // Too many digits make v wrap, which is defined for unsigned values; the length check
        // below then rejects them.
        for (char c : hex) v = v * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
        switch (hex.size()) {
            // Multiplying by 0x11 doubles a digit: #f80 becomes ff, 88, 00 with full alpha.
            case 3: return FromRgba(((v >> 8 & 0xF) * 0x11) << 24 | ((v >> 4 & 0xF) * 0x11) << 16 | ((v & 0xF) * 0x11) << 8 | 0xFF);
            case 4: return FromRgba(((v >> 12 & 0xF) * 0x11) << 24 | ((v >> 8 & 0xF) * 0x11) << 16 | ((v >> 4 & 0xF) * 0x11) << 8 | (v & 0xF) * 0x11);
            case 6: return FromRgba(v << 8 | 0xFF);
            case 8: return FromRgba(v);
            default: return std::nullopt;
        }
    }
    std::string lower = Lower(value);
    for (const auto& n : kNames)
        if (lower == n.name) return FromRgba(n.rgba);
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text, const TextStyle& base) {
    std::vector<Token> tokens = Tokenize(text);
    MatchTags(tokens);
    std::vector<TextRun> runs;
    // The base style stays at the bottom, so back() is valid throughout.
    std::vector<TextStyle> stack{base};
    auto append = [&](std::string_view s) {
        if (s.empty()) return;
        // Neighbours of equal style are merged: "a<b></b>c" gives the single run "ac".
        if (!runs.empty() && runs.back().style == stack.back())
            runs.back().text.append(s);
        else
            runs.push_back({std::string(s), stack.back()});
    };
    for (const Token& t : tokens) {
        if (t.kind == Kind::Text || !t.valid) {
            append(t.raw);
            continue;
        }
        if (t.kind == Kind::Close) {
            if (stack.size() > 1) stack.pop_back();
            continue;
        }
        // Starts from the enclosing style, so color inside b is both bold and coloured; the close
        // tag brings the outer style back.
        TextStyle s = stack.back();
        if (t.name == "b") s.bold = true;
        else if (t.name == "i") s.italic = true;
        else if (t.name == "size") s.size = t.size;
        else if (t.name == "color") s.color = t.color;
        stack.push_back(s);
    }
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    // Uses the same parser as drawing, so unmatched tags remain: "a < b <b>c</b>" gives "a < b c".
    for (const TextRun& r : Parse(text, {})) out += r.text;
    return out;
}

}  // namespace engine
