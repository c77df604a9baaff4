#pragma once
#include <string>
#include <vector>

#include "FieldModel.h"
#include "Lattice.h"
#include "engine/core/Math.h"
#include "game/field/BallTypes.h"

namespace levelcheck {

// What one shot would do, as the play state would resolve it.
struct ShotOutcome {
    enum class Kind {
        Attach,  // touched a ball or the centre and was resolved in the field
        Win,     // reached the centre with a star
        Tip,     // reached the centre with one or two stars while the three-star tip is still due
        Bomb,    // touched a bomb: the level is lost
        Spent,   // the bottom wall or the tenth wall touch ended the shot
        Lost,    // still flying when the prediction gave up
    };
    Kind kind = Kind::Lost;
    int frames = 0;       // frames of flight
    int wallTouches = 0;
    int hitSlot = Lattice::kNone;  // the touched ball; kNone for the centre
    bool centre = false;           // the centre stopped it
    int slot = Lattice::kNone;     // the slot under the stopped ball (kNone: none there)
    bool attached = false;         // a new ball was created in `slot`
    int burst = 0;                 // balls of the burst group (0 when fewer than three)
    int falls = 0;                 // balls cut off by the burst
    int starsAfter = 0;
    int sameColourNeighbours = 0;  // of the new ball, when nothing bursts
    bool danger = false;           // the new ball would touch a wall as the cluster turns
    bool bombGrazed = false;       // passed a bomb so closely that the real sweep may count it
    bool marginal = false;         // a touch was judged so near the limit that the game may judge it the other way
    int dangerCleared = 0;         // balls within reach of a wall that the burst takes away
    int zoneAfter = 0;             // balls within reach of a wall after the shot
    int wallHitsAhead = 0;         // of those, the ones the coming turn carries into a wall
    float spinAfter = 0;           // the centre's turn after the shot's push, radians per second
    engine::Vec2 endPoint;         // where the flying ball stopped, in the world

    const char* KindName() const;
};

// Follows a shot frame by frame the way the flying ball moves and meets things — the same step
// length, sweep, wall turn, touch test and contact point — against the field copy turned as the
// centre's damped spin will have turned it, then resolves the landing with the play rules.
class ShotPredictor {
public:
    // Frames from the decision to the ball's first step: the press, the release (which fires), and
    // the frame in which the new flying ball starts.
    static constexpr int kLaunchDelayFrames = 3;
    static constexpr int kMaxSteps = 600;
    // Extra turn either way allowed for when judging wall contacts: the falling balls of a burst
    // push the cluster; otherwise only the small error of the foreseen turn.
    static constexpr float kBurstKickDegrees = 3.0f;
    static constexpr float kQuietKickDegrees = 1.0f;
    // A bomb passed within this much of a touch may be touched for real: the foreseen turn and the
    // physics' own sweep differ by about that much.
    static constexpr float kBombSkin = 0.03f;
    // A touch whose test lands this near one of its limits could go either way in the game.
    static constexpr float kMarginalShare = 0.02f;

    ShotPredictor(const FieldModel& model, const Lattice& lattice);

    // `direction`: unit vector from the launch point; it must point upwards.
    // `path`, when given, receives the ball's position after each step. With `flipMarginal` the
    // first touch judged near the limit is judged the other way.
    ShotOutcome Predict(engine::Vec2 direction, game::EColorType color, std::vector<engine::Vec2>* path = nullptr,
                        bool flipMarginal = false) const;
    // Resolves a ball of `color` stopped at `point` after touching `hitSlot` (kNone: the centre),
    // `framesAhead` frames from now, moving along unit `hitDir`.
    ShotOutcome Resolve(engine::Vec2 point, engine::Vec2 hitDir, int hitSlot, bool centre, int framesAhead,
                        game::EColorType color) const;

    const FieldModel& model() const { return mModel; }

private:
    FieldModel::Turn TurnAt(int framesAhead) const;
    // Counts the balls within a wall's reach after the shot and those the turn until the cluster
    // comes to rest carries into a wall; a burst's falling balls kick the cluster by an unknown
    // amount, which widens the arc either way.
    void JudgeWalls(ShotOutcome& out, const std::vector<FieldModel::Cell>& cells, const std::vector<int>& present,
                    int framesAhead) const;

    const FieldModel& mModel;
    const Lattice& mLattice;
    std::vector<FieldModel::Turn> mTurns;  // the centre's turn by frames ahead
    std::vector<int> mBombs;               // slots of bombs
};

}  // namespace levelcheck
