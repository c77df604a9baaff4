#pragma once
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/levelgen/Draft.h"

namespace levelgen {

// Seeded choices that come out the same on every platform (no standard distributions).
class Rng {
public:
    explicit Rng(uint32_t seed) : mGen(seed) {}
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(mGen() % static_cast<uint32_t>(n)); }
    double Unit() { return mGen() / 4294967296.0; }

private:
    std::mt19937 mGen;
};

// Rotations by 360/fold degrees and, with mirror, the reflection across the vertical axis.
struct Symmetry {
    int fold = 1;  // 1, 2, 3 or 6
    bool mirror = false;
    std::vector<Cell> Orbit(Cell c) const;
};

// Turns one recipe into a draft map. A recipe is a JSON object:
//   "colors":  colour names of the level, e.g. ["Red", "Yellow", "Blue"]
//   "seed":    seed of every random choice
//   "shape":   {"kind": "rings" | "flower" | "star" | "spiral" | "symmetric" | "cluster", ...}
//   "paint":   {"kind": "rings" | "sectors" | "patches" | "stripes" | "split", ...}
//   "specials": [{"type": "Ice", "count": 6, "where": "rim", ...}, ...]
//   "set": [{"slot": "1_3_0", "type": "Color", "color": 0}, ...]   (color: index into "colors")
//   "remove": ["2_3_1", ...]
// Unknown members are errors: a typo in a recipe should not pass as a default.
class Generator {
public:
    // False with a reason when the recipe is malformed.
    static bool Build(const nlohmann::json& recipe, Draft& out, std::string& error);
};

}  // namespace levelgen
