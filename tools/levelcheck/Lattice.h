#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace game {
class GameMap;
}

namespace levelcheck {

// The field's slots as dense integer indices, with their local positions and neighbour lists taken
// from a live GameMap once, so that predicting a shot never builds identifier texts.
class Lattice {
public:
    // Two layers beyond the slot search, so that the outer neighbours of the last searched layer
    // exist as well.
    static constexpr int kLayers = 22;
    static constexpr int kNone = -1;

    struct Slot {
        int16_t layer = 0, phase = 0, index = 0;
        engine::Vec2 local;               // position in the centre's frame, before its scale
        std::array<int, 6> neighbours{};  // kNone where the slot has fewer than six
        int neighbourCount = 0;
    };

    explicit Lattice(const game::GameMap& map);

    int Count() const { return static_cast<int>(mSlots.size()); }
    const Slot& At(int slot) const { return mSlots[static_cast<size_t>(slot)]; }
    // kNone outside the lattice.
    static int IndexOf(int layer, int phase, int index);
    int IndexOf(std::string_view ballID) const;
    std::string IdOf(int slot) const;

private:
    std::vector<Slot> mSlots;
};

}  // namespace levelcheck
