/*
 * Foresees a shot by flying the ball frame by frame through the field model while the centre turns
 * as the model expects. Predict gathers the walls and balls each step reaches, handles them in
 * order of distance, and either bounces the ball, lets it pass or ends the flight. Where a ball or
 * the centre stops it, Resolve works out on copied cells what attaches, bursts and falls.
 * JudgeWalls then estimates which remaining balls the turn could carry to a wall. Touch, step and
 * contact rules come from FlyBall itself, so the prediction follows the game's own arithmetic.
 */
#include "ShotPredictor.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "FieldRules.h"
#include "game/field/GameMap.h"
#include "game/flow/GS_Game.h"
#include "game/shooting/FlyBall.h"

namespace levelcheck {

using engine::Vec2;
using engine::Vec3;
using game::EBallType;

namespace {

// Turns counter-clockwise for positive degrees: (1, 0) by 90 becomes (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
    const float a = degrees * engine::kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec3 To3(Vec2 v) { return {v.x, v.y, 0}; }

// Only `name` is lowered, so `part` must be given in lower case.
bool NameHas(const std::string& name, std::string_view part) {
    std::string lower(name);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower.find(part) != std::string::npos;
}

// Distance along the sweep at which a circle of `radius` from `p0` along unit `n` first touches the
// point `b`; 0 when it overlaps at the start; negative when it misses within `length`.
float SweepTouch(Vec2 p0, Vec2 n, float length, Vec2 b, float radius) {
    // Splits the way to `b` into a part along the sweep and a part across it, then steps back from
    // the closest approach by half the chord. From (0, 0) along (1, 0) to (10, 3) with radius 5:
    // along is 10, perp2 is 9, so t = 10 - sqrt(25 - 9) = 6.
    const Vec2 rel = b - p0;
    const float r2 = radius * radius;
    const float d2 = rel.SqrLength();
    if (d2 < r2) return 0;
    const float along = Vec2::Dot(rel, n);
    if (along < 0) return -1;
    const float perp2 = d2 - along * along;
    if (perp2 > r2) return -1;
    const float t = along - std::sqrt(r2 - perp2);
    return t <= length ? std::max(0.0f, t) : -1;
}

// How far inside the play area a point is from a wall (negative: beyond it).
float Inside(const FieldModel::Wall& w, Vec2 p) { return ((w.axis == 0 ? p.x : p.y) - w.coord) * w.inward; }
// The share of a unit direction that heads for the wall, positive when approaching. Inside divided
// by it is the distance along the ray: 3 inside with a share of 0.6 reaches the wall after 5.
float Towards(const FieldModel::Wall& w, Vec2 n) { return -(w.axis == 0 ? n.x : n.y) * w.inward; }

// Whether the touch test of FlyBall (head-on share above 0.45, or centres closer than 0.75 of a
// diameter) lands within a hair of either limit.
bool IsMarginal(Vec2 move, Vec2 diff, float size) {
    const float headOn = std::fabs(Vec2::Dot(move, diff)) / size;
    const float close = diff.Length() / size;
    return std::fabs(headOn - 0.45f) < ShotPredictor::kMarginalShare * 0.5f ||
           std::fabs(close - 0.75f) < ShotPredictor::kMarginalShare;
}

// One thing met within a step, at distance `t` along it; either `wall` or `slot` is set.
struct Hit {
    float t = 0;
    int wall = -1;  // index of a wall, or -1
    int slot = Lattice::kNone;
};

}  // namespace

const char* ShotOutcome::KindName() const {
    switch (kind) {
        case Kind::Attach: return "attach";
        case Kind::Win: return "win";
        case Kind::Tip: return "tip";
        case Kind::Bomb: return "bomb";
        case Kind::Spent: return "spent";
        default: return "lost";
    }
}

// Asks for enough turns to cover the last frame of the longest flight, so that one predictor can
// serve many directions. Bombs are listed apart because Predict tests them a second time with a
// wider reach.
ShotPredictor::ShotPredictor(const FieldModel& model, const Lattice& lattice)
    : mModel(model), mLattice(lattice), mTurns(model.TurnsAhead(kLaunchDelayFrames + kMaxSteps + 1)) {
    for (int s : model.present)
        if (model.cells[static_cast<size_t>(s)].type == EBallType::Bomb) mBombs.push_back(s);
}

FieldModel::Turn ShotPredictor::TurnAt(int framesAhead) const {
    if (mTurns.empty()) return {mModel.rotationDeg, mModel.omegaRad};
    return mTurns[static_cast<size_t>(std::clamp(framesAhead, 0, static_cast<int>(mTurns.size()) - 1))];
}

// Needs spinAfter and burst to be set in `out` already, since they decide how far the centre
// coasts and how wide the margin is.
void ShotPredictor::JudgeWalls(ShotOutcome& out, const std::vector<FieldModel::Cell>& cells,
                               const std::vector<int>& present, int framesAhead) const {
    out.zoneAfter = 0;
    out.wallHitsAhead = 0;
    const float now = mModel.rotationDeg;
    const float then = TurnAt(framesAhead).angleDeg;
    const float coast = mModel.CoastDegrees(out.spinAfter);
    const float kick = out.burst > 0 ? kBurstKickDegrees : kQuietKickDegrees;
    // The coast may run against the turn so far, so all three angles bound the arc. With 10 now,
    // 25 then, a coast of -20 and a kick of 4, the arc runs from 1 to 29 degrees.
    const float lo = std::min({now, then, then + coast}) - kick;
    const float hi = std::max({now, then, then + coast}) + kick;
    for (int s : present) {
        // `present` may still list slots emptied by a burst; the flag in the cell decides.
        if (!cells[static_cast<size_t>(s)].present || !mModel.InWallZone(mLattice, s)) continue;
        ++out.zoneAfter;
        if (mModel.TouchesWallOnArc(mLattice, s, lo, hi)) ++out.wallHitsAhead;
    }
}

// `path` receives the end of each full step, before a bounce or stop corrects it. `flipMarginal`
// reverses the first marginal touch only, which lets the caller compare both readings of a close
// call.
ShotOutcome ShotPredictor::Predict(Vec2 direction, game::EColorType color, std::vector<Vec2>* path,
                                   bool flipMarginal) const {
    const FieldModel& m = mModel;
    const float size = m.flyBallSize;
    // Adding both radii lets the moving ball be treated as a point in the sweep tests.
    const float ballReach = 0.5f * size + m.ballRadius;
    const float centreReach = 0.5f * size + m.centreRadius;
    Vec2 pos = m.launch;
    Vec2 vel = direction.Normalized() * game::FlyBall::FLY_SPEED;
    std::string lastWall;
    int wallTouches = 0;
    bool grazed = false;
    bool marginal = false;
    std::vector<Hit> hits;

    for (int k = 0; k < kMaxSteps; ++k) {
        // The centre keeps turning during the launch delay, so the first step already meets it at
        // a later angle.
        const int ahead = kLaunchDelayFrames + k;
        const float angle = TurnAt(ahead).angleDeg;
        const Vec2 p0 = pos;
        const Vec2 n = vel.Normalized();
        const float step = game::FlyBall::StepLength(vel.Length(), m.frameDt, size);
        const Vec2 move = n * step;
        pos = p0 + move;

        hits.clear();
        for (size_t w = 0; w < m.walls.size(); ++w) {
            const float inside = Inside(m.walls[w], p0) - 0.5f * size;
            // The ball's edge is already at or past the wall, whatever its direction, so the hit
            // comes at distance 0.
            if (inside <= 0) {
                hits.push_back({0, static_cast<int>(w), Lattice::kNone});
                continue;
            }
            const float towards = Towards(m.walls[w], n);
            if (towards > 0 && inside / towards <= step) hits.push_back({inside / towards, static_cast<int>(w), Lattice::kNone});
        }
        // Balls only when the step comes near the cluster; then in the centre's own frame.
        const float fromCentre = (p0 - m.centre).Length();
        if (fromCentre - step <= m.outerRadius + ballReach) {
            // Turning the ball back once spares turning each slot forward. Rotation keeps lengths,
            // so the distances found here can be sorted together with those of the walls.
            const Vec2 q0 = Rotate(p0 - m.centre, -angle);
            const Vec2 qn = Rotate(n, -angle);
            for (int slot : m.present) {
                const float t = SweepTouch(q0, qn, step, mLattice.At(slot).local * m.scale, ballReach);
                if (t >= 0) hits.push_back({t, -1, slot});
            }
            // Covers the whole step, even beyond a ball that stops the flight earlier in it, and
            // stays set for the rest of the flight.
            for (int slot : mBombs)
                if (SweepTouch(q0, qn, step, mLattice.At(slot).local * m.scale, ballReach + kBombSkin) >= 0) grazed = true;
        }
        // Stable, so at equal distance walls come before balls, in the order they were added.
        std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.t < b.t; });
        if (path) path->push_back(pos);
        const bool centreHit = SweepTouch(p0, n, step, m.centre, centreReach) >= 0;

        for (const Hit& h : hits) {
            if (h.wall >= 0) {
                const FieldModel::Wall& wall = m.walls[static_cast<size_t>(h.wall)];
                // After a bounce the ball's edge still overlaps the wall for a while; without this
                // the same wall would be counted again at once.
                if (wall.name == lastWall) continue;
                // Only the centre of the ball reaching a wall surface within this step counts.
                const Vec2 rayDir = vel.Normalized();
                // The edge found the hit, but the centre decides the bounce. With size 30, a step
                // of 20 and the centre 25 from the wall, the edge arrives after 10 but the centre
                // does not, so the ball flies on; in the next step the centre is 5 away and
                // bounces there.
                float nearest = -1;
                for (const FieldModel::Wall& other : m.walls) {
                    const float inside = Inside(other, p0), towards = Towards(other, rayDir);
                    if (inside < 0 || towards <= 0) continue;
                    const float t = inside / towards;
                    if (t <= step && (nearest < 0 || t < nearest)) nearest = t;
                }
                if (nearest < 0) continue;
                ++wallTouches;
                pos = p0 + rayDir * nearest;
                if (wallTouches > game::GS_Game::kMaxWallTouches || NameHas(wall.name, "bottom")) {
                    ShotOutcome out;
                    out.kind = ShotOutcome::Kind::Spent;
                    out.frames = k + 1;
                    out.wallTouches = wallTouches;
                    out.endPoint = pos;
                    out.spinAfter = TurnAt(ahead).omegaRad;
                    out.bombGrazed = grazed;
                    out.marginal = marginal;
            out.marginal = marginal;
                    JudgeWalls(out, m.cells, m.present, ahead);
                    return out;
                }
                // Only the velocity component across the wall is reversed. The loop goes on, so a
                // ball further along the same step is still tested, now against the point at the
                // wall.
                if (NameHas(wall.name, "top")) vel.y = -vel.y;
                else if (NameHas(wall.name, "left") || NameHas(wall.name, "right")) vel.x = -vel.x;
                lastWall = wall.name;
                continue;
            }
            const Vec2 ballAt = m.SlotWorld(mLattice, h.slot, angle);
            // Judged from the end of the step, not from the point of first contact. A touch that
            // does not count lets the ball slip past to the next hit.
            bool counts = game::FlyBall::TouchCounts(To3(move), To3(ballAt - pos), size, centreHit);
            if (!centreHit && !marginal && IsMarginal(move, ballAt - pos, size)) {
                marginal = true;
                if (flipMarginal) counts = !counts;
            }
            if (!counts) continue;
            const Vec3 stop = game::FlyBall::ContactPosition(To3(p0), To3(n), To3(ballAt), size);
            ShotOutcome out = Resolve({stop.x, stop.y}, n, h.slot, false, ahead, color);
            out.frames = k + 1;
            out.wallTouches = wallTouches;
            out.bombGrazed = grazed;
            out.marginal = marginal;
            return out;
        }
        // Comes after the loop, so a ball whose touch counts takes precedence over the centre in
        // the same step.
        if (centreHit) {
            ShotOutcome out = Resolve(pos, n, Lattice::kNone, true, ahead, color);
            out.frames = k + 1;
            out.wallTouches = wallTouches;
            out.bombGrazed = grazed;
            out.marginal = marginal;
            return out;
        }
    }
    // Nothing stopped the ball within kMaxSteps, so the walls are judged with the cluster
    // unchanged.
    ShotOutcome out;
    out.kind = ShotOutcome::Kind::Lost;
    out.frames = kMaxSteps;
    out.wallTouches = wallTouches;
    out.endPoint = pos;
    out.spinAfter = TurnAt(kMaxSteps).omegaRad;
    JudgeWalls(out, m.cells, m.present, kMaxSteps);
    return out;
}

// Decides what a stop leads to; the caller fills in frames, wall touches and the grazed and
// marginal flags. Bomb, win and tip return before any slot or wall is looked at, leaving those
// fields at their defaults.
ShotOutcome ShotPredictor::Resolve(Vec2 point, Vec2 hitDir, int hitSlot, bool centre, int framesAhead,
                                   game::EColorType color) const {
    const FieldModel& m = mModel;
    ShotOutcome out;
    out.kind = ShotOutcome::Kind::Attach;
    out.hitSlot = hitSlot;
    out.centre = centre;
    out.endPoint = point;
    out.starsAfter = m.stars;

    const FieldModel::Cell* hit = hitSlot != Lattice::kNone ? &m.cells[static_cast<size_t>(hitSlot)] : nullptr;
    if (hit && hit->type == EBallType::Bomb) {
        out.kind = ShotOutcome::Kind::Bomb;
        return out;
    }
    if (centre && m.stars > 0) {
        // With tipBeforeWin set, 1 or 2 stars give a tip and 3 give a win; without it any star is
        // enough.
        out.kind = m.stars < 3 && m.tipBeforeWin ? ShotOutcome::Kind::Tip : ShotOutcome::Kind::Win;
        return out;
    }

    // The slot under the ball as the field finds it when the ball stops: its lookup undoes the
    // centre's turn, so the point is turned back from then to now for the live field to answer.
    if (m.map) {
        // With the centre at 10 degrees now and 40 at the stop, the point is turned by -30.
        const Vec2 now = m.centre + Rotate(point - m.centre, m.rotationDeg - TurnAt(framesAhead).angleDeg);
        out.slot = mLattice.IndexOf(m.map->GetBallIDByPosition({now.x, now.y, 0}));
    }

    // Copies, because the model must stay as it is for the other directions tried with it.
    FieldRules::Cells cells = m.cells;
    std::vector<int> present = m.present;
    // A slot that is already taken stays in out.slot, so `attached`, not `slot`, tells whether the
    // ball found a place.
    if (out.slot != Lattice::kNone && !cells[static_cast<size_t>(out.slot)].present) {
        cells[static_cast<size_t>(out.slot)] = {true, EBallType::Color, color};
        present.push_back(out.slot);
        out.attached = true;
    }
    out.spinAfter = TurnAt(framesAhead).omegaRad;
    if (hit) {
        const Vec2 at = m.SlotWorld(mLattice, hitSlot, TurnAt(framesAhead).angleDeg);
        const Vec2 addedAt = out.attached ? m.SlotWorld(mLattice, out.slot, TurnAt(framesAhead).angleDeg) : Vec2{};
        // The new ball is already counted in present.size(), so the push acts on the cluster
        // including it. A stop at the centre has no hit ball and keeps the foreseen spin.
        out.spinAfter += m.PushTurn(at, hitDir, static_cast<int>(present.size()), out.attached ? &addedAt : nullptr);
    }
    // Runs before the group search so that the search sees the changed types. A ball just attached
    // beside the icy bomb turns to ice as well.
    if (hit && hit->type == EBallType::IcyBomb) {
        const Lattice::Slot& s = mLattice.At(hitSlot);
        for (int k = 0; k < s.neighbourCount; ++k) {
            FieldModel::Cell& c = cells[static_cast<size_t>(s.neighbours[static_cast<size_t>(k)])];
            if (c.present && c.type == EBallType::Color) c.type = EBallType::Ice;
        }
        cells[static_cast<size_t>(hitSlot)].type = EBallType::Color;
    }

    // A ball stopped by the centre before the first star is only attached: no burst test.
    std::vector<int> group, icy;
    if (!centre) FieldRules::ComboGroup(cells, mLattice, out.slot, group, icy);
    // It takes at least three balls to burst; a group of two stays.
    if (group.size() > 2) {
        out.burst = static_cast<int>(group.size());
        for (int s : group) {
            if (m.InWallZone(mLattice, s)) ++out.dangerCleared;
            cells[static_cast<size_t>(s)].present = false;
        }
        for (int s : icy) cells[static_cast<size_t>(s)].type = EBallType::Color;
        // The group must be emptied first, as the search has to run on what the burst leaves
        // behind.
        const std::vector<int> falls = FieldRules::Unlinked(cells, mLattice, present);
        out.falls = static_cast<int>(falls.size());
        for (int s : falls) {
            if (m.InWallZone(mLattice, s)) ++out.dangerCleared;
            cells[static_cast<size_t>(s)].present = false;
        }
        // Stones and bombs do not count towards the stars: 40 balls left with 3 stones and 1 bomb
        // among them give 36.
        int comboable = 0;
        for (int s : present) {
            const FieldModel::Cell& c = cells[static_cast<size_t>(s)];
            if (c.present && c.type != EBallType::Stone && c.type != EBallType::Bomb) ++comboable;
        }
        out.starsAfter = m.StarsFor(comboable);
        // Judged after the clearing, so balls that burst or fell no longer count as near a wall.
        JudgeWalls(out, cells, present, framesAhead);
        return out;
    }
    JudgeWalls(out, cells, present, framesAhead);

    if (out.attached) {
        out.danger = m.InWallZone(mLattice, out.slot);
        const Lattice::Slot& s = mLattice.At(out.slot);
        for (int k = 0; k < s.neighbourCount; ++k) {
            const FieldModel::Cell& c = cells[static_cast<size_t>(s.neighbours[static_cast<size_t>(k)])];
            // A frozen neighbour of the same colour is not counted, including one the icy bomb has
            // just turned to ice.
            if (c.present && c.color == color &&
                (c.type == EBallType::Color || c.type == EBallType::Spliting || c.type == EBallType::Changing))
                ++out.sameColourNeighbours;
        }
    }
    return out;
}

}  // namespace levelcheck
