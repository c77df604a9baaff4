// One software-rendered 640×960 frame of a play-like scene: a full-screen background and ~200 ball
// sprites (turned, some tinted or translucent), plus a line and a text. Budget: 4 ms median.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {

// Draws a disc that fills the texture, shaded from full colour at the centre to 0.6 of it at the
// rim.
std::shared_ptr<Texture> Ball(int size, Color c) {
    auto t = Texture::Create(size, size, "ball");
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance is taken from the pixel's centre, hence the 0.5, to the middle of the
            // texture.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            // Alpha falls from 1 to 0 over the last pixel, which smooths the rim. At size 64 the
            // radius is 32, so a pixel at distance 31.5 gets 0.5 and the corners get 0.
            float a = std::clamp(r - d, 0.0f, 1.0f);
            float shade = 0.6f + 0.4f * (1 - d / r);
            t->SetPixel(x, y, {c.r * shade, c.g * shade, c.b * shade, a});
        }
    return t;
}

// Fills the running engine with the scene both benchmarks share, so Engine::Init must come first.
// Nothing is returned: the objects stay with the engine until its shutdown.
void BuildScene() {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>();

    auto bgTex = Texture::Create(640, 960, "bg");
    bgTex->Fill({0.05f, 0.1f, 0.25f, 1});
    auto* bg = GameObject::Create("bg")->AddComponent<SpriteRenderer>();
    // The camera stands at z = -10, so 5 puts the background behind the balls at 0 and the text at
    // -1.
    bg->transform()->SetPosition({0, 0, 5});
    bg->SetSprite(Sprite::Create(bgTex));

    const Color colors[] = {{1, 0.2f, 0.2f}, {0.2f, 1, 0.3f}, {0.3f, 0.4f, 1}, {1, 0.9f, 0.2f}, {0.9f, 0.3f, 1}};
    std::shared_ptr<Sprite> balls[5];
    // The 200 balls share these five sprites, so the scene has five ball textures rather than one
    // per ball.
    for (int i = 0; i < 5; ++i) balls[i] = Sprite::Create(Ball(64, colors[i]));
    GameObject* centre = GameObject::Create("centre");
    // The children inherit this turn, so no ball is drawn aligned with the pixel grid.
    centre->transform()->SetEulerAngles({0, 0, 12});
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("ball", centre->transform());
        // A spiral: each ball is 0.61 radians further round and 0.012 further out, from radius 0.4
        // to about 2.79 for ball 199, so neighbours overlap and blending has work to do.
        float angle = static_cast<float>(i) * 0.61f, radius = 0.4f + 0.012f * static_cast<float>(i);
        go->transform()->SetLocalPosition({std::cos(angle) * radius, std::sin(angle) * radius, 0});
        go->transform()->SetLocalScale({0.55f, 0.55f, 1});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSprite(balls[i % 5]);
        // Balls 0, 7, 14 and so on up to 196 are translucent, 29 of the 200.
        if (i % 7 == 0) sr->SetColor({1, 1, 1, 0.6f});
    }
    auto* line = GameObject::Create("aim")->AddComponent<LineRenderer>();
    line->SetPositions({{0, -4, 0}, {2.5f, 0, 0}, {0, 3, 0}});
    line->SetWidth(0.08f, 0.08f);
    line->SetStartColor({1, 0.2f, 0.2f, 1});
    line->SetEndColor({1, 0.2f, 0.2f, 0.7f});
    auto* text = GameObject::Create("score")->AddComponent<TextMesh>();
    text->transform()->SetPosition({-3, 4.5f, -1});
    text->SetText("Level 12  ★ 2");
    text->SetFontSize(40);
    text->SetCharacterSize(0.1f);
}

void BM_SoftwareFrame640x960With200Sprites(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Init({.headless = true});
    if (!RenderSystem::Init(RenderMode::Software, 640, 960)) {
        state.SkipWithError("no software renderer");
        return;
    }
    BuildScene();
    Engine::Step(1.0f / 60.0f);  // starts, first glyphs and texture uploads
    for (auto _ : state) {
        // Only drawing and presenting are timed. The engine is not stepped in the loop, so each
        // iteration draws the same scene.
        RenderSystem::RenderFrame();
        RenderSystem::Present();
    }
    // Taken after the loop, so writing the picture does not count as frame time.
    if (const char* shot = std::getenv("RENDER_BENCH_SHOT")) RenderSystem::Screenshot(shot);
    Engine::Shutdown();
}
BENCHMARK(BM_SoftwareFrame640x960With200Sprites)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Headless runs still sort the draw list and report visibility; no pixels.
void BM_NullFrameWith200Sprites(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Init({.headless = true});
    RenderSystem::Init(RenderMode::Null, 640, 960);
    BuildScene();
    Engine::Step(1.0f / 60.0f);
    for (auto _ : state) {
        RenderSystem::RenderFrame();
        RenderSystem::Present();
    }
    Engine::Shutdown();
}
BENCHMARK(BM_NullFrameWith200Sprites)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
