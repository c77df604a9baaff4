/*
 * Stores a level as a map from lattice cell to ball and converts it to and from the game's ball
 * list. The link search starts at the ring around the centre and serves both the pruning of loose
 * balls and their count in the statistics. Groups are counted by a second flood fill that compares
 * kind and colour. Nothing is cached, so each call works from the current balls.
 */
#include "tools/levelgen/Draft.h"

#include <algorithm>
#include <deque>

#include "game/field/MapFile.h"

namespace levelgen {

bool FieldLimits::Fits(Cell c) {
    const auto slot = HexLattice::ToSlot(c);
    if (!slot || slot->layer > kMaxLayer) return false;
    // The half is the ball's own radius. A centre at 7.3 reaches 7.8 and passes the limit of 7.9;
    // one at 7.5 reaches 8.0 and fails.
    return HexLattice::Position(c).Length() + 0.5 < kWallDistance - kMargin;
}

bool JoinsGroups(game::EBallType t) {
    return t == game::EBallType::Color || t == game::EBallType::Spliting || t == game::EBallType::Changing;
}

Draft Draft::FromBalls(const std::vector<game::BallSignificantData>& list) {
    Draft d;
    // If two entries name the same slot, the later one replaces the earlier.
    for (const auto& b : list)
        d.balls[HexLattice::ToCell({b.mLayer, b.mPhase, b.mIndex})] = {b.mBallType, b.mColorType};
    return d;
}

std::vector<game::BallSignificantData> Draft::ToBalls() const {
    std::vector<std::pair<Slot, DraftBall>> sorted;
    // Cells that have no slot are left out, so the list can be shorter than the map.
    for (const auto& [cell, ball] : balls)
        if (auto s = HexLattice::ToSlot(cell)) sorted.push_back({*s, ball});
    std::sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<game::BallSignificantData> out;
    for (const auto& [s, b] : sorted) out.push_back({b.type, b.color, s.layer, s.phase, s.index});
    return out;
}

std::string Draft::ToMapText() const { return game::MapFile::Write({0, 0, 0}, ToBalls()); }

std::string Draft::LayoutKey() const {
    std::string best;
    // Six turns, each plain and mirrored, give twelve keys; the smallest text stands for them all.
    for (int turn = 0; turn < 6; ++turn)
        for (bool mirror : {false, true}) {
            std::vector<std::pair<Cell, DraftBall>> image;
            image.reserve(balls.size());
            for (const auto& [cell, ball] : balls) {
                const Cell c = HexLattice::Rotate(cell, turn);
                image.push_back({mirror ? HexLattice::Mirror(c) : c, ball});
            }
            std::sort(image.begin(), image.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
            // Colours numbered in order of first appearance, so that a recoloured copy reads the same.
            std::map<game::EColorType, int> names;
            std::string key;
            for (const auto& [c, b] : image) {
                // The size passed is used only for a new colour, so red, blue, red reads 0, 1, 0.
                const int name = names.emplace(b.color, static_cast<int>(names.size())).first->second;
                key += std::to_string(c.a) + ',' + std::to_string(c.b) + ':' + std::to_string(static_cast<int>(b.type)) +
                       '/' + std::to_string(name) + ';';
            }
            if (best.empty() || key < best) best = key;
        }
    return best;
}

std::set<Cell> Draft::Linked() const {
    std::set<Cell> seen;
    std::deque<Cell> open;
    for (const auto& [cell, ball] : balls)
        if (HexLattice::Ring(cell) == 2) {
            seen.insert(cell);
            open.push_back(cell);
        }
    while (!open.empty()) {
        Cell c = open.front();
        open.pop_front();
        // A cell is marked as seen when it is queued, so it enters the queue only once.
        for (Cell n : HexLattice::Neighbours(c))
            if (Has(n) && seen.insert(n).second) open.push_back(n);
    }
    return seen;
}

void Draft::RemoveUnlinked() {
    const auto linked = Linked();
    for (auto it = balls.begin(); it != balls.end();) it = linked.count(it->first) ? std::next(it) : balls.erase(it);
}

DraftStats Draft::Stats() const {
    DraftStats s;
    const auto linked = Linked();
    for (const auto& [cell, ball] : balls) {
        ++s.balls;
        ++s.kinds[ball.type];
        // Bombs are left out here, yet their colour is still collected on the next line, which
        // skips stones alone.
        if (ball.type != game::EBallType::Stone && ball.type != game::EBallType::Bomb) ++s.comboable;
        if (ball.type != game::EBallType::Stone) s.colors.insert(ball.color);
        if (auto slot = HexLattice::ToSlot(cell)) s.maxLayer = std::max(s.maxLayer, slot->layer);
        if (!linked.count(cell)) ++s.unlinked;
        if (!FieldLimits::Fits(cell)) ++s.outside;
    }
    std::set<Cell> done;
    for (const auto& [cell, ball] : balls) {
        if (done.count(cell) || !JoinsGroups(ball.type)) continue;
        std::vector<Cell> group{cell};
        done.insert(cell);
        bool freeSlot = false;
        // The group is its own work queue: it grows while it is read, so the loop needs an index,
        // as push_back can invalidate iterators.
        for (size_t i = 0; i < group.size(); ++i)
            for (Cell n : HexLattice::Neighbours(group[i])) {
                auto it = balls.find(n);
                if (it == balls.end()) {
                    // Empty cells nearer the centre than ring 2 hold no balls and do not count as
                    // free.
                    if (HexLattice::Ring(n) >= 2 && FieldLimits::Fits(n)) freeSlot = true;
                    continue;
                }
                if (!done.count(n) && JoinsGroups(it->second.type) && it->second.color == ball.color) {
                    done.insert(n);
                    group.push_back(n);
                }
            }
        s.largestGroup = std::max<int>(s.largestGroup, static_cast<int>(group.size()));
        if (group.size() >= 2 && freeSlot) ++s.burstableGroups;
    }
    return s;
}

}  // namespace levelgen
