/*
 * Copies the running play scene into plain numbers and answers questions about turning, pushes,
 * walls and stars from them. Capture finds the launch point and hands over to FromField, which
 * fills the model; the query methods are const and read only the model and, where slots matter, a
 * Lattice. That Lattice must number its slots like the one used for the capture, since cells and
 * present hold its indices. Angles are in degrees and spins in radians per second.
 */
#include "FieldModel.h"

#include <algorithm>
#include <cmath>

#include "Lattice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/field/Ball.h"
#include "game/field/BallCenter.h"
#include "game/field/GameMap.h"
#include "game/flow/GS_Game.h"
#include "game/flow/GameLogic.h"
#include "game/shooting/Shooter.h"
#include "game/tasks/TipOf3Stars.h"

namespace levelcheck {

using engine::Vec2;
using engine::Vec3;

namespace {

// Positive degrees turn counter-clockwise: (1, 0) by 90 becomes (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
    const float a = degrees * engine::kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// World radius under the larger of the two plane scales; the absolute values keep it positive on a
// mirrored object.
float ColliderRadius(const engine::GameObject* obj, float fallback) {
    if (!obj) return fallback;
    const auto* col = obj->GetComponent<engine::CircleCollider>();
    if (!col) return fallback;
    const Vec3 s = obj->transform()->lossyScale();
    return col->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
}

}  // namespace

FieldModel FieldModel::FromField(const game::GameMap& map, const Lattice& lattice, Vec2 launch) {
    FieldModel m;
    m.map = &map;
    m.launch = launch;
    m.frame = engine::Time::FrameCount();
    m.frameDt = engine::Engine::Config().fixedFrameTime;
    m.fixedDt = engine::Time::FixedDeltaTime();
    // Sized before the early return below, so that a model without a centre can still be indexed
    // by slot.
    m.cells.assign(static_cast<size_t>(lattice.Count()), Cell{});

    game::BallCenter* centre = map.GetCenter();
    if (!centre) return m;
    engine::Transform* ct = centre->transform();
    const Vec3 c = ct->position();
    m.centre = {c.x, c.y};
    m.rotationDeg = ct->eulerAngles().z;
    m.scale = ct->localScale().x;
    if (const auto* rb = centre->GetComponent<engine::Rigidbody>()) {
        // A body with frozen rotation counts as still, whatever velocity it reports.
        m.omegaRad = rb->freezeRotation() ? 0.0f : rb->angularVelocityRadians();
        m.angularDamping = rb->angularDrag();
        m.mass = rb->mass();
        m.inertia = rb->inertia();
    }
    m.collisionAlert = map.HasCollisionAlert();
    const float d = game::GameMap::BallDiameter() * m.scale;
    m.flyBallSize = d;
    // Half the scaled diameter is provisional: the first ball found in the lattice replaces it if
    // it has a circle collider.
    m.ballRadius = d * 0.5f;
    m.centreRadius = ColliderRadius(centre->gameObject(), d * 1.5f);

    bool radiusRead = false;
    for (game::Ball* ball : map.GetAllBalls()) {
        if (!ball) continue;
        const int slot = Lattice::IndexOf(ball->mLayer, ball->mPhase, ball->mIndex);
        // A ball outside the lattice has no cell to fill, so it is missing from present and from
        // every sum built on it.
        if (slot == Lattice::kNone) continue;
        Cell& cell = m.cells[static_cast<size_t>(slot)];
        cell.present = true;
        cell.type = ball->mBallType;
        cell.color = ball->mColorType;
        m.present.push_back(slot);
        m.outerRadius = std::max(m.outerRadius, lattice.At(slot).local.Length() * m.scale);
        // One ball's radius stands for the whole field.
        if (!radiusRead) {
            m.ballRadius = ColliderRadius(ball->gameObject(), m.ballRadius);
            radiusRead = true;
        }
    }

    // Inertia of a disc about its own middle is a·r²/2; moved out to the slot it gains a·d².
    const auto addDisc = [&m](double r, double dist) {
        const double a = engine::kPi * r * r;
        m.shapeArea += a;
        m.shapeMoment += a * (0.5 * r * r + dist * dist);
    };
    addDisc(m.centreRadius, 0);
    // Runs after the ball loop because it needs the final ballRadius. A ball of radius 0.2 at
    // distance 1 adds an area of about 0.126 and a moment of about 0.128.
    for (int slot : m.present) addDisc(m.ballRadius, lattice.At(slot).local.Length() * m.scale);

    for (int i = 0; i < ct->childCount(); ++i) {
        const game::Ball* b = ct->GetChild(i)->gameObject()->GetComponent<game::Ball>();
        // Falling balls are looked for among the centre's direct children; inactive ones are not
        // counted.
        if (b && b->mIsFlyBall && b->gameObject()->activeInHierarchy()) ++m.fallingBalls;
    }

    // The walls as the flying ball meets them: the surfaces a ray from the centre reaches.
    const uint32_t wallMask = engine::Layers::GetMask({"Wall"});
    const Vec3 dirs[4] = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const Vec3& dir : dirs) {
        auto hit = engine::Physics::Raycast(c, dir, 1000.0f, wallMask);
        // A direction that hits nothing adds no wall and leaves wallReach as it was.
        if (!hit || !hit->gameObject) continue;
        Wall w;
        w.name = hit->gameObject->name();
        w.axis = dir.x != 0 ? 0 : 1;
        w.coord = w.axis == 0 ? hit->point.x : hit->point.y;
        // The opposite of the ray's sign: the ray to the left gives +1, since play lies at greater
        // x, and the ray upwards gives -1.
        w.inward = -(dir.x + dir.y);
        m.walls.push_back(w);
        m.wallReach = std::min(m.wallReach, hit->distance);
    }

    // Without a GameLogic instance the star and ball counts keep their defaults; the level data
    // below is static and is read either way.
    if (game::GameLogic* logic = game::GameLogic::mInstance) {
        m.stars = logic->mCurStar;
        m.starThresholds = logic->mStarBallCount;
        m.initialBallCount = logic->mInitialBallCount;
    }
    m.tipBeforeWin = game::TipOf3Stars::ShouldShow();
    m.rotateSpeedRatio = game::GameLogic::sLevelData.mRotateSpeedRatio;
    m.punishBallCount = game::GameLogic::sLevelData.mAddBallCount;
    if (game::Shooter* shooter = game::Shooter::mInstance) m.queueCount = static_cast<int>(shooter->mQueue.size());
    return m;
}

// Needs a play state with a map and a non-null first ball in the shooting queue, whose present
// position becomes the launch point.
std::optional<FieldModel> FieldModel::Capture(const Lattice& lattice) {
    game::GS_Game* play = game::GS_Game::mInstance;
    game::Shooter* shooter = game::Shooter::mInstance;
    if (!play || !play->mMap || !shooter || shooter->m_ShootingQueue.empty() || !shooter->m_ShootingQueue[0])
        return std::nullopt;
    const Vec3 launch = shooter->m_ShootingQueue[0]->transform()->position();
    return FromField(*play->mMap, lattice, {launch.x, launch.y});
}

// Slot positions are stored unscaled and unturned, so scale comes first, then the turn, then the
// shift to the centre. The angle is absolute, not added to rotationDeg.
Vec2 FieldModel::SlotWorld(const Lattice& lattice, int slot, float angleDeg) const {
    return centre + Rotate(lattice.At(slot).local * scale, angleDeg);
}

std::vector<FieldModel::Turn> FieldModel::TurnsAhead(int count) const {
    std::vector<Turn> out;
    out.reserve(static_cast<size_t>(std::max(0, count)));
    // Fixed steps run when the frames' time has filled a step, counted from the engine's start;
    // each step damps the turn first and then moves by it.
    auto stepsBy = [&](int64_t f) {
        // With frames of 1/60 s and steps of 0.02 s, frames 0 to 6 give 0, 0, 1, 2, 3, 4, 5 steps.
        // The small addend keeps a whole quotient from rounding down to the step before.
        return static_cast<int64_t>(std::floor(static_cast<double>(f) * frameDt / fixedDt + 1e-4));
    };
    const double q = 1.0 / (1.0 + static_cast<double>(fixedDt) * angularDamping);
    double w = omegaRad, turned = 0;
    int64_t done = stepsBy(frame);
    for (int f = 0; f < count; ++f) {
        // The first entry runs no step, because done already equals the count for the current
        // frame; it is the captured pose.
        for (const int64_t due = stepsBy(frame + f); done < due; ++done) {
            w *= q;
            turned += w * fixedDt;
        }
        out.push_back({rotationDeg + static_cast<float>(turned * engine::kRad2Deg), static_cast<float>(w)});
    }
    return out;
}

// Returns the change in spin, positive for counter-clockwise; the caller adds it to the spin at
// impact.
float FieldModel::PushTurn(Vec2 at, Vec2 dir, int ballsAfter, const Vec2* added) const {
    // As the play state pushes: harder on a thinned cluster, softer while a ball shows its alert; the
    // body's mass follows the ball count and its inertia the mass.
    const int initial = initialBallCount > 0 ? initialBallCount : ballsAfter;
    const float share = initial > 0 ? static_cast<float>(ballsAfter) / static_cast<float>(initial) : 1.0f;
    // A quarter of the balls left doubles the push; at half or more it stays at 1.
    const float boost = share > 0 ? std::max(1.0f, 0.5f / share) : 1.0f;
    float force = 0.5f * boost * rotateSpeedRatio;
    // The new ball is placed before the push and shows its alert at once when it lies in a wall's reach.
    const bool alert = collisionAlert || (added && (*added - centre).Length() + ballRadius >= wallReach);
    if (alert) force *= 0.7f;
    // The floor keeps a nearly empty cluster from becoming weightless: a share of 0.05 still gives
    // a mass of 0.1.
    const float newMass = std::max(0.1f, share);
    float newInertia = mass > 0 ? inertia * newMass / mass : inertia;
    if (added && shapeArea > 0 && shapeMoment > 0) {
        // The body's inertia per unit of mass is its shapes' mean moment: a ball far out raises it.
        const double r = ballRadius, a = engine::kPi * r * r;
        const double d2 = (*added - centre).SqrLength();
        const double mean = shapeMoment / shapeArea;
        const double meanAfter = (shapeMoment + a * (0.5 * r * r + d2)) / (shapeArea + a);
        // Only the ratio of the means is applied, so the engine's own inertia stays the base. The
        // shape sums are those of the capture; balls lost since then enter through newMass alone.
        newInertia = static_cast<float>(newInertia * meanAfter / mean);
    }
    // Written as a negation so that NaN also ends here, before the division.
    if (!(newInertia > 0)) return 0;
    const Vec2 r = at - centre;
    const Vec2 f = dir.Normalized() * force;
    // The plane cross product: a push straight through the centre turns nothing, and one of 0.5 at
    // right angles to an arm of 1 gives 0.5.
    const float torque = r.x * f.y - r.y * f.x;
    // The step that applies the push also damps it.
    const float q = 1.0f / (1.0f + fixedDt * angularDamping);
    return torque * fixedDt / newInertia * q;
}

// Compares the slot's circle around the centre with the nearest wall, so the current angle plays
// no part; TouchesWallOnArc tests a particular stretch of the turn.
bool FieldModel::InWallZone(const Lattice& lattice, int slot, float margin) const {
    return lattice.At(slot).local.Length() * scale + ballRadius + margin >= wallReach;
}

bool FieldModel::TouchesWallOnArc(const Lattice& lattice, int slot, float fromDeg, float toDeg) const {
    const Vec2 local = lattice.At(slot).local * scale;
    const float lo = std::min(fromDeg, toDeg), hi = std::max(fromDeg, toDeg);
    // Samples lie at most one degree apart and include both ends: 2.5 degrees take 3 steps and 4
    // samples. The minimum of 1 avoids dividing by zero on an empty arc.
    const int steps = std::max(1, static_cast<int>(std::ceil(hi - lo)));
    for (int k = 0; k <= steps; ++k) {
        const Vec2 p = centre + Rotate(local, lo + (hi - lo) * static_cast<float>(k) / static_cast<float>(steps));
        for (const Wall& w : walls) {
            // Signed distance into the play area. It is negative behind the wall, which therefore
            // counts as touching too.
            const float inside = ((w.axis == 0 ? p.x : p.y) - w.coord) * w.inward;
            if (inside <= ballRadius) return true;
        }
    }
    return false;
}

float FieldModel::CoastDegrees(float omega) const {
    // Each fixed step keeps 1 / (1 + h·b) of the spin: a geometric run-down.
    const double q = 1.0 / (1.0 + static_cast<double>(fixedDt) * angularDamping);
    // The sum of the series; a spin of 1 with damping 0.5 coasts 2 radians, about 115 degrees.
    // Without damping it has no end, so a large value is left to the clamp.
    const double turned = q < 1 ? omega * fixedDt * q / (1 - q) : omega * 1e3;
    return static_cast<float>(std::clamp(turned * engine::kRad2Deg, -360.0, 360.0));
}

// Ice and icy bombs are counted. The present flag is checked again because cells may have been
// cleared after the list was made.
int FieldModel::ComboableCount() const {
    int n = 0;
    for (int slot : present) {
        const Cell& c = cells[static_cast<size_t>(slot)];
        if (c.present && c.type != game::EBallType::Stone && c.type != game::EBallType::Bomb) ++n;
    }
    return n;
}

// Fewer balls earn more stars: with thresholds 30, 20 and 10, 15 balls left give 2, and 40 still
// give the minimum of 1.
int FieldModel::StarsFor(int comboable) const {
    int reached = 0;
    for (int t : starThresholds)
        if (t >= comboable) ++reached;
    return std::max(1, reached);
}

}  // namespace levelcheck
