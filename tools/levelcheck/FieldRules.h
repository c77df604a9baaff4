#pragma once
#include <vector>

#include "FieldModel.h"

namespace levelcheck {

class Lattice;

// The play rules of a resolved shot, applied to a copy of the field: the same-coloured group of a
// slot and the balls left without a path to the centre.
class FieldRules {
public:
    using Cells = std::vector<FieldModel::Cell>;

    // The group that the play state would burst from `slot` (it bursts when it holds three or more):
    // a depth-first fill in neighbour order through balls of the slot's colour, passing over stone,
    // bomb and icy-bomb balls, collecting touched ice balls in `icy`. The slot's own ball joins only
    // when a same-coloured neighbour reaches it back.
    static void ComboGroup(const Cells& cells, const Lattice& lattice, int slot, std::vector<int>& group,
                           std::vector<int>& icy);
    // Occupied slots with no chain of balls to the layer next to the centre, in slot order.
    static std::vector<int> Unlinked(const Cells& cells, const Lattice& lattice, const std::vector<int>& present);
};

}  // namespace levelcheck
