#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/field/BallSignificantData.h"

namespace game {

// What a map text holds, read as far as it could be. A map is
//   {"Center":{"Position":[x,y,z]},"BallList":[{"BallType":t,"ColorType":c,"Layer":l,"Phase":p,"Index":i},...]}
// with reals that carry a fraction part or an exponent and plain integers for the ball members.
struct MapFileContent {
    bool hasCenter = false;  // the text is JSON and the centre position was read
    engine::Vec3 center;
    bool hasBalls = false;  // the whole ball list was read
    std::vector<BallSignificantData> balls;
    int skippedBalls = 0;   // well-typed entries whose values are out of range
    std::string error;      // why reading stopped; empty when the text was read whole
};

class MapFile {
public:
    // Larger texts are refused before parsing.
    static constexpr size_t kMaxTextBytes = 4u << 20;
    // Outermost ring a turning cluster can hold between the walls: the slot search and the editor's
    // rings stop there. A map that goes further is refused; it would only make balls no shot reaches
    // (and thousands of bodies for the physics).
    static constexpr int32_t kMaxLayer = 19;

    // Reads a map text. Type errors and layers beyond kMaxLayer stop the read (`error` says where);
    // entries with a kind, colour or slot otherwise out of range are skipped with an error line each.
    static MapFileContent Parse(std::string_view text);
    // The text of a map: no indentation, members in file order, reals with a fraction part.
    static std::string Write(engine::Vec3 center, const std::vector<BallSignificantData>& balls);
    // A map name is a level number 0..65535 in plain decimal.
    static std::optional<uint16_t> ParseMapName(std::string_view name);
};

}  // namespace game
