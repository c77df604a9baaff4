#include "LevelBot.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/field/GameMap.h"
#include "game/flow/GS_Game.h"
#include "game/shooting/Shooter.h"

namespace levelcheck {

namespace {

// A shot refused this many times in a row ends the run as stuck.
constexpr int kMaxRefusals = 6;
// A refused release is retried after exactly the two frames of press and release.
constexpr int64_t kShootFrames = 2;

}  // namespace

LevelBot::LevelBot(PlannerOptions planner, int maxShots, bool trace)
    : mPlanner(planner), mMaxShots(maxShots), mTrace(trace) {}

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
    int count = static_cast<int>(now.present.size());
    bool comparable = o.kind == ShotOutcome::Kind::Attach && o.attached && o.burst == 0;
    if (comparable) {
        ++mTally.checked;
        const auto& cell = now.cells[static_cast<size_t>(o.slot)];
        const bool right = cell.present && !mLastCells[static_cast<size_t>(o.slot)].present;
        if (right) ++mTally.right;
        if (mTrace)
            std::fprintf(stderr, "levelcheck: predicted slot %s %s (balls %d -> %d)\n", mLattice->IdOf(o.slot).c_str(),
                         right ? "right" : "wrong", mLastCount, count);
    } else if (mTrace) {
        std::fprintf(stderr, "levelcheck: predicted %s burst %d falls %d (balls %d -> %d)\n", o.KindName(), o.burst,
                     o.falls, mLastCount, count);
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
    std::optional<engine::Vec2> aim = AimPoint(model->launch, choice.direction, mRefusals);
    if (!aim) {
        mGaveUp = true;
        return std::nullopt;
    }
    if (!refused) ++mShots;
    mLastOutcome = choice.outcome;
    mLastCells = model->cells;
    mLastCount = static_cast<int>(model->present.size());
    return aim;
}

}  // namespace levelcheck
