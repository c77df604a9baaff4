#pragma once
#include <array>
#include <cmath>
#include <compare>
#include <optional>
#include <string>

namespace levelgen {

// A field slot as the map files name it: layer (ring - 2), phase (side 0..5), index (0..layer+1).
struct Slot {
    int layer = 0, phase = 0, index = 0;
    auto operator<=>(const Slot&) const = default;
    std::string Id() const;
};

// A lattice point in the basis e0 = up and e1 = 30 degrees above the positive x axis (the field's
// corner rays for phases 0 and 1), so that every lattice neighbour is one of six integer steps.
struct Cell {
    int a = 0, b = 0;
    auto operator<=>(const Cell&) const = default;
};

struct Point {
    double x = 0, y = 0;
    double Length() const { return std::sqrt(x * x + y * y); }
};

class HexLattice {
public:
    // Steps to the six lattice neighbours, in corner-ray order (up, upper right, ...).
    static const std::array<Cell, 6>& Steps();
    // Lattice ring of a point: hexagonal distance from the middle. Slots start at ring 2.
    static int Ring(Cell c);
    static Cell ToCell(Slot s);
    // The slot of a lattice point, or nothing for the seven points under the centre piece.
    static std::optional<Slot> ToSlot(Cell c);
    static std::optional<Slot> ParseId(const std::string& id);
    // Position in ball diameters from the centre (x right, y up).
    static Point Position(Cell c);
    // Clockwise angle from straight up, in degrees [0, 360): the field's phase direction.
    static double Bearing(Cell c);
    // Turns by 60 degrees clockwise `steps` times (the phase of every slot moves by one per step).
    static Cell Rotate(Cell c, int steps);
    // Mirror image across the vertical axis.
    static Cell Mirror(Cell c);
    static std::array<Cell, 6> Neighbours(Cell c);
};

}  // namespace levelgen
