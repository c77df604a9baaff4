#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/field/BallSignificantData.h"
#include "game/field/BallTypes.h"
#include "tools/levelgen/HexLattice.h"

namespace levelgen {

struct DraftBall {
    game::EBallType type = game::EBallType::Color;
    game::EColorType color = game::EColorType::Rand;
};

// Limits of the reference screen, in ball diameters from the centre: the play area is 16 balls
// wide, so a ball's far edge must stay clear of the side walls (8 diameters out) while the cluster
// turns.
struct FieldLimits {
    static constexpr int kMaxLayer = 6;
    static constexpr double kWallDistance = 8.0;
    // Room left between a ball's edge and the wall for the starting cluster.
    static constexpr double kMargin = 0.1;
    static bool Fits(Cell c);
};

// What a map looks like to a designer: counts, colours, kinds, reach and the groups a shot could burst.
struct DraftStats {
    int balls = 0;
    int comboable = 0;
    int maxLayer = -1;
    std::map<game::EBallType, int> kinds;
    std::set<game::EColorType> colors;        // colours the shooter can draw (stones left out)
    int unlinked = 0;                         // balls with no path to the centre
    int outside = 0;                          // balls past the wall limit
    int burstableGroups = 0;                  // same-colour groups of two or more with a free slot beside them
    int largestGroup = 0;
};

class Draft {
public:
    std::map<Cell, DraftBall> balls;

    static Draft FromBalls(const std::vector<game::BallSignificantData>& list);
    std::vector<game::BallSignificantData> ToBalls() const;
    std::string ToMapText() const;

    bool Has(Cell c) const { return balls.count(c) != 0; }
    // Cells with a path of balls to the ring around the centre piece.
    std::set<Cell> Linked() const;
    void RemoveUnlinked();
    DraftStats Stats() const;
    // The same text for two maps that differ only by a turn of the lattice, a mirror image or a
    // renaming of the colours: what a player would take for the same level.
    std::string LayoutKey() const;
};

// True for kinds that join a group of their colour.
bool JoinsGroups(game::EBallType t);

}  // namespace levelgen
