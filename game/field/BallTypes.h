#pragma once
#include <cstdint>
#include <string_view>

namespace game {

// Kinds of ball. The numbers are stored in map files.
enum class EBallType : int32_t {
    Color = 0,
    Ice = 1,
    Stone = 2,
    Bomb = 3,
    IcyBomb = 4,
    Spliting = 5,
    Changing = 6,
};

// Ball colours. The member names double as texture names ("Balls/" + name), so they must not change.
enum class EColorType : int32_t {
    Rand = 0,
    Green = 1,
    Red = 2,
    Purple = 3,
    Yellow = 4,
    DeepBlue = 5,
    Blue = 6,
    Brown = 7,
    Orange = 8,
    Pink = 9,
    White = 10,
    Max = 11,
};

constexpr int kBallTypeCount = 7;
constexpr int kColorTypeCount = 11;  // Rand..White

// Member name of a colour ("Red"); "Max" for Max and "" for anything out of range.
constexpr std::string_view ColorTypeName(EColorType c) {
    constexpr std::string_view kNames[] = {"Rand",     "Green", "Red",   "Purple", "Yellow", "DeepBlue",
                                           "Blue",     "Brown", "Orange", "Pink",  "White",  "Max"};
    auto v = static_cast<int32_t>(c);
    return (v >= 0 && v <= 11) ? kNames[v] : std::string_view{};
}

constexpr std::string_view BallTypeName(EBallType t) {
    constexpr std::string_view kNames[] = {"Color", "Ice", "Stone", "Bomb", "IcyBomb", "Spliting", "Changing"};
    auto v = static_cast<int32_t>(t);
    return (v >= 0 && v < kBallTypeCount) ? kNames[v] : std::string_view{};
}

constexpr bool IsValidBallType(int32_t v) { return v >= 0 && v < kBallTypeCount; }
constexpr bool IsValidColorType(int32_t v) { return v >= 0 && v < kColorTypeCount; }

}  // namespace game
