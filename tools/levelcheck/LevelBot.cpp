#include "LevelBot.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/field/Ball.h"
#include "game/field/BallCenter.h"
#include "game/field/GameMap.h"
#include "game/flow/EventMgr.h"
#include "game/flow/GS_Game.h"
#include "game/flow/GameLogic.h"
#include "game/shooting/FlyBall.h"
#include "game/shooting/Shooter.h"

namespace levelcheck {

namespace {

// A shot refused this many times in a row ends the run as stuck.
constexpr int kMaxRefusals = 6;
// Balls still falling out of the cluster may push it while a shot flies: a player waits for them,
// up to this many frames at a time.
constexpr int kMaxWaitFrames = 60;
// Release points along the aiming ray, tried in turn when the game refuses a release.
constexpr float kAimDistances[] = {2.5f, 1.8f, 3.2f, 1.3f, 4.0f, 0.9f};

float CentreAngle(const game::GS_Game* play) {
    const game::BallCenter* c = play && play->mMap ? play->mMap->GetCenter() : nullptr;
    return c ? c->transform()->eulerAngles().z : 0.0f;
}

}  // namespace

LevelBot::LevelBot(PlannerOptions planner, int maxShots, bool trace)
    : mPlanner(planner), mMaxShots(maxShots), mTrace(trace) {
    mFrameHook = engine::Engine::AddHook(engine::Engine::Phase::Present, 1000, [this] { OnFrame(); });
}

LevelBot::~LevelBot() {
    if (mFrameHook >= 0) engine::Engine::RemoveHook(mFrameHook);
    if (mWallSpy) game::EventMgr::RemoveEventHandler("BallHitWall", game::EventHandler::Make(this, nullptr));
}

const Lattice& LevelBot::LatticeFor(const game::GameMap& map) {
    if (!mLattice || mLatticeDiameter != game::GameMap::BallDiameter()) {
        mLattice = std::make_unique<Lattice>(map);
        mLatticeDiameter = game::GameMap::BallDiameter();
    }
    return *mLattice;
}

void LevelBot::OnFrame() {
    const game::GS_Game* play = game::GS_Game::mInstance;
    if (!play) return;
    if (play->mFlyBall) {
        mFlew = true;
        if (mTrace) {
            mFlightAngle = CentreAngle(play);
            ++mFlightFrames;
        }
    }
    if (mTrace && !mLossShown && game::GameLogic::mInstance &&
        game::GameLogic::mInstance->mGameResult == game::EGameResult::Lose) {
        mLossShown = true;
        std::fprintf(stderr, "levelcheck: lost (%s)\n", play->mGameLoseReason.c_str());
    }
    if (mTrace && !mWallSpy) {
        // Which ball touched a wall, and how far it really is from one.
        mWallSpy = true;
        game::EventMgr::AddEventHandler("BallHitWall", game::EventHandler::Make(this, [this](const game::EventParam& p) {
            game::Ball* const* pb = std::any_cast<game::Ball*>(&p);
            if (!pb || !*pb || !mLattice) return;
            const engine::Vec3 q = (*pb)->transform()->position();
            float gap = 1e9f;
            if (auto m = FieldModel::Capture(*mLattice))
                for (const FieldModel::Wall& w : m->walls)
                    gap = std::min(gap, ((w.axis == 0 ? q.x : q.y) - w.coord) * w.inward - m->ballRadius);
            std::fprintf(stderr, "levelcheck:   %s touched a wall: %.3f from it, %.2f s old\n",
                         (*pb)->gameObject()->name().c_str(), gap, (*pb)->mLiveTime);
        }));
    }
}

std::optional<engine::Vec2> LevelBot::AimPoint(engine::Vec2 launch, engine::Vec2 direction, int attempt) {
    engine::Camera* cam = engine::Camera::main();
    const int n = static_cast<int>(std::size(kAimDistances));
    for (int k = 0; k < n; ++k) {
        const engine::Vec2 p = launch + direction * kAimDistances[(k + attempt) % n];
        if (!cam) return p;
        const engine::Vec3 s = cam->WorldToScreenPoint({p.x, p.y, 0});
        if (engine::EventSystem::RaycastAll({s.x, s.y}).empty()) return p;
    }
    return std::nullopt;
}

void LevelBot::TraceDecision(const FieldModel& m, const ShotChoice& choice) const {
    int zone = 0;
    for (int s : m.present)
        if (m.InWallZone(*mLattice, s)) ++zone;
    const ShotOutcome& o = choice.outcome;
    std::fprintf(stderr,
                 "levelcheck: shot %d: %zu balls (%d within a wall's reach), %d falling, stars %d, queue %d, "
                 "spin %.2f; predicted %s at %s, burst %d, falls %d, %d frames, %d wall touches, score %.0f\n",
                 mShots, m.present.size(), zone, m.fallingBalls, m.stars, m.queueCount, m.omegaRad, o.KindName(),
                 o.slot >= 0 ? mLattice->IdOf(o.slot).c_str() : "-", o.burst, o.falls, o.frames, o.wallTouches,
                 choice.score);
}

void LevelBot::CheckLastPrediction(const FieldModel& now) {
    if (!mLastOutcome) return;
    const ShotOutcome& o = *mLastOutcome;
    // Only an attach without a burst leaves a ball to look at.
    if (o.kind == ShotOutcome::Kind::Attach && o.attached && o.burst == 0) {
        ++mTally.checked;
        const bool right =
            now.cells[static_cast<size_t>(o.slot)].present && !mLastCells[static_cast<size_t>(o.slot)].present;
        if (right) ++mTally.right;
        if (mTrace && !right) std::fprintf(stderr, "levelcheck:   the ball did not land in %s\n", mLattice->IdOf(o.slot).c_str());
    }
    if (mTrace && mFlightFrames > 0) {
        // The hook sees the ball from the frame it is fired in (still at the launch point) to the
        // frame before the step that stops it.
        const int steps = mFlightFrames;
        const size_t at = static_cast<size_t>(steps + 1);
        const float foreseen = at < mLastAngles.size() ? mLastAngles[at] - mLastAngles[0] : 0.0f;
        const float turned = std::remainder(mFlightAngle - mLastAngles[0], 360.0f);
        std::fprintf(stderr, "levelcheck:   flew %d steps (predicted %d); the centre turned %.2f deg (foreseen %.2f)\n",
                     steps, o.frames, turned, foreseen);
        // The push: the spin foreseen right after the impact, run down to this decision by the drag.
        if (o.kind == ShotOutcome::Kind::Attach && o.hitSlot != Lattice::kNone) {
            const auto stepsBy = [&](int64_t f) {
                return static_cast<int64_t>(std::floor(static_cast<double>(f) * now.frameDt / now.fixedDt + 1e-4));
            };
            const int64_t hitFrame = mLastFrame + ShotPredictor::kLaunchDelayFrames + steps;
            const double q = 1.0 / (1.0 + static_cast<double>(now.fixedDt) * now.angularDamping);
            const double foreseenSpin = o.spinAfter * std::pow(q, static_cast<double>(stepsBy(now.frame) - stepsBy(hitFrame)));
            std::fprintf(stderr, "levelcheck:   spin now %.3f rad/s (foreseen %.3f)\n", now.omegaRad, foreseenSpin);
        }
    }
    mLastOutcome.reset();
}

std::optional<engine::Vec2> LevelBot::NextShot() {
    // Asked again without a flight since the last answer: the game did not take that release.
    const bool refused = mLastOutcome.has_value() && !mFlew;
    mFlew = false;
    mRefusals = refused ? mRefusals + 1 : 0;
    if (mRefusals >= kMaxRefusals || mShots >= mMaxShots) {
        mGaveUp = true;
        return std::nullopt;
    }

    game::GS_Game* play = game::GS_Game::mInstance;
    game::Shooter* shooter = game::Shooter::mInstance;
    if (!play || !play->mMap || !shooter || shooter->mQueue.empty()) {
        mGaveUp = true;
        return std::nullopt;
    }
    const Lattice& lattice = LatticeFor(*play->mMap);
    std::optional<FieldModel> model = FieldModel::Capture(lattice);
    if (!model) {
        mGaveUp = true;
        return std::nullopt;
    }
    if (!refused) CheckLastPrediction(*model);

    // Waiting is a release below the launch point, which the game does not take.
    if (model->fallingBalls > 0 && mWaitedFrames < kMaxWaitFrames) {
        mWaitedFrames += 2;
        return model->launch + engine::Vec2{0, -0.5f};
    }
    mWaitedFrames = 0;

    const ShotChoice choice = mPlanner.Choose(*model, lattice, shooter->mQueue[0]);
    const std::optional<engine::Vec2> aim = AimPoint(model->launch, choice.direction, mRefusals);
    if (!aim) {
        mGaveUp = true;
        return std::nullopt;
    }
    if (!refused) ++mShots;
    if (mTrace) TraceDecision(*model, choice);

    mLastOutcome = choice.outcome;
    mLastCells = model->cells;
    mLastFrame = model->frame;
    if (mTrace) {
        mLastAngles.clear();
        for (const FieldModel::Turn& t : model->TurnsAhead(ShotPredictor::kLaunchDelayFrames + ShotPredictor::kMaxSteps))
            mLastAngles.push_back(t.angleDeg);
        mFlightFrames = 0;
    }
    return aim;
}

}  // namespace levelcheck
