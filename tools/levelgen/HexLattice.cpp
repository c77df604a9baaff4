/*
 * Converts between the slot names of the map files, integer lattice cells and plane positions.
 * ToCell does the slot arithmetic and ToSlot inverts it by search, while turning, mirroring and
 * stepping stay in integers, so repeated transforms add no rounding error. Position and Bearing
 * alone use floating point.
 */
#include "tools/levelgen/HexLattice.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <numbers>

namespace levelgen {

std::string Slot::Id() const {
    return std::to_string(layer) + "_" + std::to_string(phase) + "_" + std::to_string(index);
}

const std::array<Cell, 6>& HexLattice::Steps() {
    static const std::array<Cell, 6> kSteps = {Cell{1, 0}, Cell{0, 1}, Cell{-1, 1}, Cell{-1, 0}, Cell{0, -1}, Cell{1, -1}};
    return kSteps;
}

int HexLattice::Ring(Cell c) { return std::max({std::abs(c.a), std::abs(c.b), std::abs(c.a + c.b)}); }

Cell HexLattice::ToCell(Slot s) {
    // (ring - I) steps along corner ray P, then I steps along ray P + 1.
    const int ring = s.layer + 2;
    const Cell p = Steps()[s.phase % 6], q = Steps()[(s.phase + 1) % 6];
    // Slot 1_3_1 has ring 3, p = (-1, 0) and q = (0, -1), which gives 2p + q = (-2, -1).
    return {(ring - s.index) * p.a + s.index * q.a, (ring - s.index) * p.b + s.index * q.b};
}

std::optional<Slot> HexLattice::ToSlot(Cell c) {
    const int ring = Ring(c);
    if (ring < 2) return std::nullopt;
    for (int phase = 0; phase < 6; ++phase)
        for (int index = 0; index < ring; ++index) {
            Slot s{ring - 2, phase, index};
            if (ToCell(s) == c) return s;
        }
    return std::nullopt;
}

std::optional<Slot> HexLattice::ParseId(const std::string& id) {
    int v[3];
    const char* p = id.data();
    const char* end = id.data() + id.size();
    for (int i = 0; i < 3; ++i) {
        auto [next, ec] = std::from_chars(p, end, v[i]);
        if (ec != std::errc{} || next == p) return std::nullopt;
        p = next;
        if (i < 2) {
            if (p == end || *p != '_') return std::nullopt;
            ++p;
        }
    }
    // from_chars accepts a minus sign, so negatives are refused here, as is trailing text. For
    // layer 1 the index may be 0 to 2.
    if (p != end || v[0] < 0 || v[1] < 0 || v[1] > 5 || v[2] < 0 || v[2] > v[0] + 1) return std::nullopt;
    return Slot{v[0], v[1], v[2]};
}

Point HexLattice::Position(Cell c) {
    // e0 = (0, 1), e1 = (cos 30, sin 30).
    const double s = std::sqrt(3.0) / 2.0;
    return {c.b * s, c.a + c.b * 0.5};
}

double HexLattice::Bearing(Cell c) {
    const Point p = Position(c);
    double deg = std::atan2(p.x, p.y) * 180.0 / std::numbers::pi;
    if (deg < 0) deg += 360.0;
    return deg;
}

Cell HexLattice::Rotate(Cell c, int steps) {
    // The second modulo brings negative turns into 0..5: -1 becomes 5.
    steps = ((steps % 6) + 6) % 6;
    for (int i = 0; i < steps; ++i) c = {-c.b, c.a + c.b};
    return c;
}

Cell HexLattice::Mirror(Cell c) { return {c.a + c.b, -c.b}; }

std::array<Cell, 6> HexLattice::Neighbours(Cell c) {
    std::array<Cell, 6> out;
    for (int i = 0; i < 6; ++i) out[i] = {c.a + Steps()[i].a, c.b + Steps()[i].b};
    return out;
}

}  // namespace levelgen
