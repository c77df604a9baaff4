#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The look of a stretch of text.
struct TextStyle {
    int size = 14;  // pixels
    Color color = Color::White();
    bool bold = false;
    bool italic = false;  // parsed and carried; drawn upright
    constexpr bool operator==(const TextStyle&) const = default;
};

// A stretch of text with one style.
struct TextRun {
    std::string text;  // UTF-8
    TextStyle style;
};

// Markup inside text: <size=N>, <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <b>, <i>, each closed by
// its </tag>; tags nest. A tag that is malformed or not closed in the right order stays as plain text.
class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text, const TextStyle& base);
    // The text without its (valid) tags.
    static std::string Strip(std::string_view text);
    // "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "white", ...).
    static std::optional<Color> ParseColor(std::string_view value);

    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 300;  // larger sizes are clamped
};

}  // namespace engine
