/*
 * Numbers the slots layer by layer, then by phase and index, and fills a table of positions and
 * neighbours under those numbers. The static IndexOf defines the numbering, and the constructor
 * relies on it.
 */
#include "Lattice.h"

#include "game/field/GameMap.h"

namespace levelcheck {

namespace {

// Slots of all layers below `layer`: 6 · (L + 2) per layer.
int LayerOffset(int layer) { return 3 * layer * (layer + 3); }

}  // namespace

// Layer 1, phase 2, index 1 gives 12 + 2 * 3 + 1 = 19.
int Lattice::IndexOf(int layer, int phase, int index) {
    if (layer < 0 || layer >= kLayers || phase < 0 || phase > 5 || index < 0 || index > layer + 1) return kNone;
    return LayerOffset(layer) + phase * (layer + 2) + index;
}

// Empty or unparsable text gives kNone, like a slot outside the range.
int Lattice::IndexOf(std::string_view ballID) const {
    int32_t l, p, i;
    if (ballID.empty() || !game::GameMap::ParseBallID(ballID, l, p, i)) return kNone;
    return IndexOf(l, p, i);
}

// The slot must be valid; At does not check for kNone.
std::string Lattice::IdOf(int slot) const {
    const Slot& s = At(slot);
    return game::GameMap::BallID(s.layer, s.phase, s.index);
}

Lattice::Lattice(const game::GameMap& map) {
    mSlots.resize(static_cast<size_t>(LayerOffset(kLayers)));
    for (int l = 0; l < kLayers; ++l)
        for (int p = 0; p < 6; ++p)
            for (int i = 0; i <= l + 1; ++i) {
                Slot& s = mSlots[static_cast<size_t>(IndexOf(l, p, i))];
                s.layer = static_cast<int16_t>(l);
                s.phase = static_cast<int16_t>(p);
                s.index = static_cast<int16_t>(i);
                const engine::Vec3 local = map.GetBallLocalPosition(l, p, i);
                s.local = {local.x, local.y};
                s.neighbours.fill(kNone);
                for (const std::string& id : map.GetNeibourBalls(l, p, i, /*findSlot=*/true)) {
                    const int n = IndexOf(id);
                    // Neighbours outside the lattice are dropped, so valid entries stay packed at
                    // the front and neighbourCount bounds them.
                    if (n != kNone && s.neighbourCount < 6) s.neighbours[static_cast<size_t>(s.neighbourCount++)] = n;
                }
            }
}

}  // namespace levelcheck
