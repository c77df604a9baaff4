/*
 * Two flood fills over the lattice's neighbour lists, each with its own stack instead of
 * recursion. They read the cells without changing them, so a caller that wants the balls falling
 * after a burst clears the burst cells in its copy before calling Unlinked.
 */
#include "FieldRules.h"

#include "Lattice.h"

namespace levelcheck {

using game::EBallType;

void FieldRules::ComboGroup(const Cells& cells, const Lattice& lattice, int slot, std::vector<int>& group,
                            std::vector<int>& icy) {
    group.clear();
    icy.clear();
    if (slot == Lattice::kNone || !cells[static_cast<size_t>(slot)].present) return;
    const game::EColorType color = cells[static_cast<size_t>(slot)].color;
    // The start slot is left unmarked, so a ball without a matching neighbour yields an empty
    // group, while a pair yields both.
    std::vector<char> inGroup(cells.size(), 0);
    std::vector<int> stack{slot};
    // The order of visits does not change the group's members, only their order.
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const Lattice::Slot& s = lattice.At(at);
        for (int k = 0; k < s.neighbourCount; ++k) {
            const int n = s.neighbours[static_cast<size_t>(k)];
            const FieldModel::Cell& c = cells[static_cast<size_t>(n)];
            if (!c.present) continue;
            if (c.type == EBallType::Stone || c.type == EBallType::Bomb || c.type == EBallType::IcyBomb) continue;
            if (c.type == EBallType::Ice) {
                // Ice is neither marked nor expanded: it ends the fill there, and a ball touched
                // from two sides is listed twice.
                icy.push_back(n);
                continue;
            }
            if (c.color != color || inGroup[static_cast<size_t>(n)]) continue;
            inGroup[static_cast<size_t>(n)] = 1;
            group.push_back(n);
            stack.push_back(n);
        }
    }
}

std::vector<int> FieldRules::Unlinked(const Cells& cells, const Lattice& lattice, const std::vector<int>& present) {
    std::vector<char> linked(cells.size(), 0);
    std::vector<int> stack;
    // Layer 0 has two slots in each of its six phases; these twelve are the anchors.
    for (int p = 0; p < 6; ++p)
        for (int i = 0; i < 2; ++i) {
            const int s = Lattice::IndexOf(0, p, i);
            if (cells[static_cast<size_t>(s)].present && !linked[static_cast<size_t>(s)]) {
                linked[static_cast<size_t>(s)] = 1;
                stack.push_back(s);
            }
        }
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const Lattice::Slot& s = lattice.At(at);
        for (int k = 0; k < s.neighbourCount; ++k) {
            const int n = s.neighbours[static_cast<size_t>(k)];
            if (cells[static_cast<size_t>(n)].present && !linked[static_cast<size_t>(n)]) {
                linked[static_cast<size_t>(n)] = 1;
                stack.push_back(n);
            }
        }
    }
    std::vector<int> out;
    // The result keeps the order of present, and entries whose cell has been cleared are skipped.
    for (int s : present)
        if (cells[static_cast<size_t>(s)].present && !linked[static_cast<size_t>(s)]) out.push_back(s);
    return out;
}

}  // namespace levelcheck
