// A level-sized cluster: 200 balls on the hexagonal lattice as fixtures of one pinned, turning centre,
// inside four static walls.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr float kDiameter = 0.5f;

// Corners of a layer lie on a circle of radius kDiameter * (layer + 2), phase 0 straight up and
// each further phase 60 degrees clockwise. Layer 0, phase 1 gives 30 degrees at radius 1.0, about
// (0.87, 0.5).
Vec2 Corner(int layer, int phase) {
    float a = (90.0f - 60.0f * phase) * kDeg2Rad;
    float r = kDiameter * (layer + 2);
    return {r * std::cos(a), r * std::sin(a)};
}

// Holds the engine for one benchmark: the constructor starts it and builds the field, the
// destructor shuts it down, so center must not be used once the scene is gone.
struct Scene {
    Rigidbody* center = nullptr;

    explicit Scene(int balls) {
        Engine::Init({.headless = true});
        int ballLayer = Layers::Define("Ball");
        int wallLayer = Layers::Define("Wall");
        auto wall = [&](const char* name, Vec2 pos, Vec2 size) {
            auto* go = GameObject::Create(name);
            go->transform()->SetPosition({pos.x, pos.y, 0});
            go->SetLayer(wallLayer);
            go->AddComponent<BoxCollider>()->SetSize(size);
        };
        wall("left", {-4.6f, 0}, {0.2f, 10});
        wall("right", {4.6f, 0}, {0.2f, 10});
        wall("top", {0, 4.9f}, {9.4f, 0.2f});
        wall("bottom", {0, -4.9f}, {9.4f, 0.2f});

        auto* map = GameObject::Create("GameMap");
        auto* c = GameObject::Create("BallCenter", map->transform());
        center = c->AddComponent<Rigidbody>();
        center->SetUseGravity(false);
        center->SetConstraints(RigidbodyConstraints::FreezePosition);
        c->AddComponent<CircleCollider>()->SetRadius(kDiameter);
        int made = 0;
        // A layer holds 6 * (layer + 2) balls: layers 0 to 5 take 162, and 200 balls end 38 into
        // layer 6. Each loop tests made, so the count is exact even in the middle of a side.
        for (int layer = 0; made < balls; ++layer)
            for (int phase = 0; phase < 6 && made < balls; ++phase)
                for (int index = 0; index <= layer + 1 && made < balls; ++index, ++made) {
                    Vec2 a = Corner(layer, phase), b = Corner(layer, (phase + 1) % 6);
                    // A side is as long as the corner radius, so its layer + 2 steps are one
                    // kDiameter each and neighbours just touch. index stops at layer + 1 because
                    // the end corner is the first ball of the next phase.
                    Vec2 p = a + (b - a) * (float(index) / float(layer + 2));
                    auto* ball = GameObject::Create("Ball", c->transform());
                    ball->transform()->SetLocalPosition({p.x, p.y, 0});
                    ball->SetLayer(ballLayer);
                    ball->AddComponent<CircleCollider>()->SetRadius(kDiameter * 0.5f);
                }
        // One step here, before any timed loop, keeps the one-off set-up out of the measurements.
        center->SetAngularVelocityRadians(1.0f);
        Physics::Simulate(0.02f);  // bodies and fixtures made
    }
    ~Scene() { Engine::Shutdown(); }
};

void BM_ClusterFixedStep(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.center->SetAngularVelocityRadians(1.0f);  // keep it turning, as a shot would
        Physics::Simulate(0.02f);
    }
    state.counters["fixtures"] = Physics::FixtureCount();
}
BENCHMARK(BM_ClusterFixedStep)->Arg(200)->Unit(benchmark::kMicrosecond);

// Nothing moves between iterations, so this times the sync of a field at rest, without a physics
// step.
void BM_SyncOnly(benchmark::State& state) {
    Scene scene(200);
    for (auto _ : state) Physics::SyncTransforms();
}
BENCHMARK(BM_SyncOnly)->Unit(benchmark::kMicrosecond);

// The flying ball's per-frame sweep across the cluster.
void BM_SphereCastAllThroughCluster(benchmark::State& state) {
    Scene scene(200);
    uint32_t mask = Layers::GetMask({"Ball", "Wall", "BallCenter"});
    for (auto _ : state) {
        auto hits = Physics::SphereCastAll({0, -4.0f, 0}, kDiameter * 0.5f, {0.1f, 1, 0}, 0.25f, mask);
        // Without this the compiler could drop the unused hits and the work behind them.
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_SphereCastAllThroughCluster)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
