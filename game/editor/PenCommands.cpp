/*
 * Turns a typed shortcut into a pen kind and an optional colour by walking a fixed table from top
 * to bottom.
 */
#include "game/editor/PenCommands.h"

#include <string>

namespace game {

namespace {

struct Row {
    std::string_view word;
    std::string_view prefix;
    EBallType kind;
    std::optional<EColorType> color;
};

// Order matters: "icyb" must be tried before "ic".
const Row kRows[] = {
    {"stone", "st", EBallType::Stone, std::nullopt},
    {"bomb", "bo", EBallType::Bomb, std::nullopt},
    {"ib", "icyb", EBallType::IcyBomb, EColorType::Rand},
    {"ice", "ic", EBallType::Ice, std::nullopt},
    {"rand", "ra", EBallType::Color, EColorType::Rand},
    {"red", "re", EBallType::Color, EColorType::Red},
    {"green", "gr", EBallType::Color, EColorType::Green},
    {"yellow", "ye", EBallType::Color, EColorType::Yellow},
    {"purple", "pu", EBallType::Color, EColorType::Purple},
    {"blue", "bl", EBallType::Color, EColorType::Blue},
    {"deepblue", "de", EBallType::Color, EColorType::DeepBlue},
    {"brown", "br", EBallType::Color, EColorType::Brown},
    {"orange", "or", EBallType::Color, EColorType::Orange},
    {"pink", "pi", EBallType::Color, EColorType::Pink},
    {"white", "wh", EBallType::Color, EColorType::White},
    {"change", "ch", EBallType::Changing, EColorType::Rand},
    {"split", "sp", EBallType::Spliting, EColorType::Rand},
};

}  // namespace

// Typed text only has to begin with a row's prefix, so "st", "stone" and "stxx" all give Stone,
// while "s" or an empty text gives nothing. Spaces are not trimmed, so " red" fails too.
std::optional<PenCommands::Pen> PenCommands::Parse(std::string_view text) {
    std::string lower(text);
    // Only ASCII letters are folded; other bytes pass unchanged.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // "db" begins with no row's prefix and equals no word, so it needs its own test.
    if (lower == "db") return Pen{EBallType::Color, EColorType::DeepBlue};
    for (const Row& row : kRows)
        if (lower == row.word || lower.starts_with(row.prefix)) return Pen{row.kind, row.color};
    return std::nullopt;
}

}  // namespace game
