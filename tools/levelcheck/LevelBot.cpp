#include "LevelBot.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/field/Ball.h"
#include "game/field/BallCenter.h"
#include "game/field/GameMap.h"
#include "game/flow/GS_Game.h"
#include "game/shooting/FlyBall.h"
#include "game/shooting/Shooter.h"

namespace levelcheck {

namespace {

// A shot refused this many times in a row ends the run as stuck.
constexpr int kMaxRefusals = 6;
// A refused release is retried after exactly the two frames of press and release.
constexpr int64_t kShootFrames = 2;

}  // namespace

LevelBot::LevelBot(PlannerOptions planner, int maxShots, bool trace)
    : mPlanner(planner), mMaxShots(maxShots), mTrace(trace) {
    if (mTrace) mWatchHook = engine::Engine::AddHook(engine::Engine::Phase::Present, 1000, [this] { WatchFlight(); });
}

LevelBot::~LevelBot() {
    if (mWatchHook >= 0) engine::Engine::RemoveHook(mWatchHook);
}

void LevelBot::WatchFlight() {
    game::GS_Game* play = game::GS_Game::mInstance;
    // The push of a landing acts in the next fixed step: look two frames later.
    if (play && play->mMap && !play->mFlyBall && mFlightFrames > 0 && mSpinSeenAfter == -100 && ++mFramesAfterFlight == 3)
        if (auto* c = play->mMap->GetCenter())
            if (auto* rb = c->GetComponent<engine::Rigidbody>()) {
                mSpinSeenAfter = rb->angularVelocityRadians();
                mSpinSeenFrame = engine::Time::FrameCount();
            }
    if (!play || !play->mFlyBall || mFlightStopped) return;
    game::FlyBall* fly = play->mFlyBall.get();
    const engine::Vec3 p = fly->transform()->position();
    if (mFlightFirstFrame < 0) mFlightFirstFrame = engine::Time::FrameCount();
    mFlightEnd = {p.x, p.y};
    mFlightPath.push_back(mFlightEnd);
    if (auto* c = play->mMap->GetCenter()) mFlightAngles.push_back(c->transform()->eulerAngles().z);
    ++mFlightFrames;
    if (fly->mVelocity.x == 0 && fly->mVelocity.y == 0) {
        mFlightStopped = true;
        // The field balls nearest to where it stopped, for comparing with the prediction.
        std::vector<std::pair<float, std::string>> near;
        for (game::Ball* b : play->mMap->GetAllBalls()) {
            const engine::Vec3 q = b->transform()->position();
            near.push_back({(engine::Vec2{q.x, q.y} - mFlightEnd).Length(),
                            b->gameObject()->name() + "@(" + std::to_string(q.x) + "," + std::to_string(q.y) + ")"});
        }
        std::sort(near.begin(), near.end());
        for (size_t i = 0; i < near.size() && i < 3; ++i)
            std::fprintf(stderr, "levelcheck:     near %s at %.3f\n", near[i].second.c_str(), near[i].first);
    }
}

const Lattice& LevelBot::LatticeFor(const game::GameMap& map) {
    if (!mLattice || mLatticeDiameter != game::GameMap::BallDiameter()) {
        mLattice = std::make_unique<Lattice>(map);
        mLatticeDiameter = game::GameMap::BallDiameter();
    }
    return *mLattice;
}

std::optional<engine::Vec2> LevelBot::AimPoint(engine::Vec2 launch, engine::Vec2 direction, int attempt) {
    static constexpr float kDistances[] = {2.5f, 1.8f, 3.2f, 1.3f, 4.0f, 0.9f};
    engine::Camera* cam = engine::Camera::main();
    const int n = static_cast<int>(std::size(kDistances));
    for (int k = 0; k < n; ++k) {
        const float d = kDistances[(k + attempt) % n];
        const engine::Vec2 p = launch + direction * d;
        if (!cam) return p;
        const engine::Vec3 s = cam->WorldToScreenPoint({p.x, p.y, 0});
        if (engine::EventSystem::RaycastAll({s.x, s.y}).empty()) return p;
    }
    return std::nullopt;
}

void LevelBot::CheckLastPrediction(const FieldModel& now) {
    if (!mLastOutcome) return;
    const ShotOutcome& o = *mLastOutcome;
    const int count = static_cast<int>(now.present.size());
    const bool comparable = o.kind == ShotOutcome::Kind::Attach && o.attached && o.burst == 0;
    bool right = false;
    if (comparable) {
        ++mTally.checked;
        right = now.cells[static_cast<size_t>(o.slot)].present && !mLastCells[static_cast<size_t>(o.slot)].present;
        if (right) ++mTally.right;
    }
    if (mTrace) {
        std::string added;
        for (int s : now.present)
            if (!mLastCells[static_cast<size_t>(s)].present) added.append(" ").append(mLattice->IdOf(s));
        std::fprintf(stderr,
                     "levelcheck: predicted %s slot %s burst %d falls %d; %d frames, end (%.3f, %.3f); omega %.2f%s\n"
                     "levelcheck:   flew %d frames from frame +%d, stopped at (%.3f, %.3f); balls %d -> %d, new:%s\n",
                     o.KindName(), o.slot >= 0 ? mLattice->IdOf(o.slot).c_str() : "-", o.burst, o.falls, o.frames,
                     o.endPoint.x, o.endPoint.y, mLastOmega, comparable ? (right ? " right" : " WRONG") : "",
                     mFlightFrames, static_cast<int>(mFlightFirstFrame - mDecisionFrame), mFlightEnd.x, mFlightEnd.y,
                     mLastCount, count, added.c_str());
        std::fprintf(stderr, "levelcheck:   spin after the shot %.3f (frame +%d), predicted %.3f\n", mSpinSeenAfter,
                     static_cast<int>(mSpinSeenFrame - mDecisionFrame), o.spinAfter);
        if (!mFlightAngles.empty() && mFlightAngles.size() + 1 < mPredictedAngles.size()) {
            const size_t last = mFlightAngles.size() - 1;
            std::fprintf(stderr, "levelcheck:   centre turned %.2f deg in flight, predicted %.2f; %d falling\n",
                         mFlightAngles[last] - mPredictedAngles[0], mPredictedAngles[last + 2] - mPredictedAngles[0],
                         mLastFalling);
        }
    }
    mLastOutcome.reset();
}

std::optional<engine::Vec2> LevelBot::NextShot() {
    const int64_t frame = engine::Time::FrameCount();
    const bool refused = frame - mLastAskFrame == kShootFrames;
    mLastAskFrame = frame;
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

    const ShotChoice choice = mPlanner.Choose(*model, lattice, shooter->mQueue[0]);
    if (mTrace) {
        int zone = 0;
        for (int s : model->present)
            if (model->InWallZone(lattice, s)) ++zone;
        std::fprintf(stderr, "levelcheck: decision: %zu balls, %d within a wall's reach (reach %.2f, outermost %.2f), stars %d, "
                     "queue %zu, omega %.2f; chose %s score %.0f, zone after %d, spin after %.2f\n",
                     model->present.size(), zone, model->wallReach, model->outerRadius + model->ballRadius, model->stars,
                     shooter->mQueue.size(), model->omegaRad, choice.outcome.KindName(), choice.score,
                     choice.outcome.zoneAfter, choice.outcome.spinAfter);
    }
    std::optional<engine::Vec2> aim = AimPoint(model->launch, choice.direction, mRefusals);
    if (!aim) {
        mGaveUp = true;
        return std::nullopt;
    }
    if (!refused) ++mShots;
    mLastOutcome = choice.outcome;
    mLastCells = model->cells;
    mLastCount = static_cast<int>(model->present.size());
    mLastOmega = model->omegaRad;
    mLastFalling = model->fallingBalls;
    mDecisionFrame = frame;
    mFlightFirstFrame = -1;
    mFlightFrames = 0;
    mFlightStopped = false;
    mFlightPath.clear();
    mPredictedPath.clear();
    mFlightAngles.clear();
    mSpinSeenAfter = -100;
    mFramesAfterFlight = 0;
    for (const FieldModel::Turn& t : model->TurnsAhead(ShotPredictor::kLaunchDelayFrames + 100))
        mPredictedAngles.push_back(t.angleDeg);
    if (mTrace) ShotPredictor(*model, lattice).Predict(choice.direction, shooter->mQueue[0], &mPredictedPath);
    return aim;
}

}  // namespace levelcheck
