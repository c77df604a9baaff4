// Costs of particles within a frame: simulating a busy system, and the software renderer drawing the
// largest effect of the game over a 640 × 960 frame (the frame budget is 4 ms in all).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/particles/EffectLibrary.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

void BM_SimulateThousandParticles(benchmark::State& state) {
    Engine::Init({.headless = true});
    auto* ps = GameObject::Create("ps")->AddComponent<ParticleSystem>();
    ps->main.maxParticles = 1000;
    ps->main.startLifetime = 1000.0f;
    ps->main.startSpeed = MinMaxCurve::TwoConstants(0.5f, 2.0f);
    ps->main.gravityModifier = 0.2f;
    ps->shape.type = ParticleShapeType::Circle;
    ps->emission.rateOverTime = 0.0f;
    ps->limitVelocityOverLifetime.enabled = true;
    ps->limitVelocityOverLifetime.drag = 1.0f;
    ps->sizeOverLifetime.enabled = true;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = MinMaxGradient::FromGradient(Gradient::TwoColor(Color::White(), Color(1, 0.5f, 0, 0)));
    ps->Play();
    ps->Emit(1000);
    for (auto _ : state) ParticleSystem::StepAll(1.0f / 60.0f, 1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * ps->particleCount());
    Engine::Shutdown();
}
BENCHMARK(BM_SimulateThousandParticles);

// The heaviest effects at their busiest moment: dozens of additive sprites, the largest covering much
// of the screen. Spin plays during play; the others mark a win.
void BM_SoftwareFrameWithEffect(benchmark::State& state, const char* name, float seconds) {
    Log::SetConsoleEnabled(false);
    Engine::Init({.headless = true});
    if (std::filesystem::is_directory(std::filesystem::path(OV_RESOURCE_DIR) / "Particles"))
        Resources::SetRoot(OV_RESOURCE_DIR);
    RenderSystem::Init(RenderMode::Software, 640, 960);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->SetOrthographicSize(4.8f);
    auto make = EffectLibrary::LoadTemplate(std::string(OV_SOURCE_DIR) + "/Assets/Effects/" + name + ".json");
    if (!make) {
        state.SkipWithError("no such effect");
        return;
    }
    GameObject* fx = make();
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Engine::Step(1.0f / 60.0f);
    for (auto _ : state) RenderSystem::RenderFrame();
    (void)fx;
    Engine::Shutdown();
}
BENCHMARK_CAPTURE(BM_SoftwareFrameWithEffect, Spin, "Spin", 1.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SoftwareFrameWithEffect, CenterBreak, "CenterBreak", 0.1f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SoftwareFrameWithEffect, Win, "Win", 0.2f)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
