/*
 * Checks that a particle system's size can be scaled after setup, both in its settings and in the
 * pixels it draws. The settings tests scale one system or a whole object tree and read the fields
 * back. The drawing tests put a recording device behind the renderer, run frames and measure the
 * quads and ribbon vertices it received. A frame has to run between a change and a measurement,
 * because the device holds what was drawn last.
 */
#include <algorithm>
#include <memory>

#include "ParticleFixture.h"
#include "engine/core/Transform.h"
#include "engine/particles/EffectLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingRenderDevice.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

// Builds an equal curve on each call, so comparing with a new Ramp() after scaling shows that the
// curve itself was not touched.
AnimationCurve Ramp() { return AnimationCurve::Linear(0, 0.5f, 1, 1); }

ParticleBurst OneBurst(int n) {
    ParticleBurst b;
    b.count = static_cast<float>(n);
    return b;
}

// 200 × 300 pixels over 2 × 3 units: 100 pixels per unit.
class ParticleDrawTest : public ParticleTest {
protected:
    // The base SetUp starts the engine, so it has to run before the renderer and the camera object
    // are made.
    void SetUp() override {
        ParticleTest::SetUp();
        auto device = std::make_unique<RecordingRenderDevice>(200, 300);
        // Taken before the move, which leaves the unique_ptr empty.
        mDevice = device.get();
        RenderSystem::Init(std::move(device));
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        // Half the view's height: 300 pixels show 3 units, which gives the 100 pixels per unit the
        // tests count on.
        cam->AddComponent<Camera>()->SetOrthographicSize(1.5f);
    }
    // Pixel size of the first particle drawn last frame (its quad's longer side).
    float DrawnSize() const {
        // Calls with fewer than four vertices can't hold a quad and are skipped. Three
        // neighbouring corners give two adjacent sides, so the result holds for a rotated quad
        // too.
        for (const auto& call : mDevice->calls()) {
            if (call.vertices.size() < 4) continue;
            Vec2 a = call.vertices[0].position, b = call.vertices[1].position, c = call.vertices[2].position;
            return std::max((b - a).Length(), (c - b).Length());
        }
        // Nothing drawn reads as size 0, which fails each of the size checks.
        return 0;
    }
    // Borrowed: ownership went to RenderSystem in SetUp.
    RecordingRenderDevice* mDevice = nullptr;
};

}  // namespace

// An effect follows the screen's shape by its start size: whatever mode it has, the renderer's largest
// size and the particles already alive.
TEST_F(ParticleTest, ScaleSizeScalesStartSizeByModeMaxSizeAndLiveParticles) {
    // One row per curve mode; `check` receives the start size after scaling by 2.5, so 0.3 must
    // become 0.75.
    struct Case {
        const char* what;
        MinMaxCurve size;
        std::function<void(const MinMaxCurve&)> check;
    } cases[] = {
        {"constant", MinMaxCurve(0.3f), [](const MinMaxCurve& c) { EXPECT_FLOAT_EQ(c.constant(), 0.75f); }},
        {"curve", MinMaxCurve::FromCurve(Ramp(), 0.4f),
         [](const MinMaxCurve& c) {
             // The factor goes into the multiplier, 0.4 × 2.5 = 1, and the curve's keys stay as
             // they were.
             EXPECT_FLOAT_EQ(c.curveMultiplier(), 1.0f);
             EXPECT_EQ(c.curve(), Ramp());
         }},
        {"two constants", MinMaxCurve::TwoConstants(0.2f, 0.4f),
         [](const MinMaxCurve& c) {
             // Both ends scale, 0.2 to 0.5 and 0.4 to 1, so the spread between particles keeps its
             // proportions.
             EXPECT_FLOAT_EQ(c.constantMin(), 0.5f);
             EXPECT_FLOAT_EQ(c.constantMax(), 1.0f);
         }},
        {"two curves", MinMaxCurve::TwoCurves(Ramp(), Ramp(), 2.0f),
         [](const MinMaxCurve& c) { EXPECT_FLOAT_EQ(c.curveMultiplier(), 5.0f); }},
    };
    for (auto& c : cases) {
        ParticleSystem* ps = MakeSystem([&](ParticleSystem& p) {
            p.main.startSize = c.size;
            p.renderer.maxParticleSize = 0.2f;
            p.emission.bursts = {OneBurst(4)};
        });
        // Lets the burst fire, so that there are live particles to scale.
        Frames(1);
        // A copy from before the scaling. No frame runs between the copy and the comparison, so
        // the same index is the same particle.
        std::vector<Particle> before;
        ps->GetParticles(before);
        ASSERT_EQ(before.size(), 4u) << c.what;
        ps->ScaleSize(2.5f);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ps->main.startSize.mode(), c.size.mode());
        c.check(ps->main.startSize);
        EXPECT_FLOAT_EQ(ps->renderer.maxParticleSize, 0.5f);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_FLOAT_EQ(ps->particles()[i].startSize, before[i].startSize * 2.5f);
        Object::Destroy(ps->gameObject());
        Frames(1);
    }
}

TEST_F(ParticleTest, ScaleEffectReachesEverySystemBelowTheObject) {
    ParticleSystem* root = MakeSystem([](ParticleSystem& p) { p.main.startSize = 1.0f; }, "root");
    // Has no particle system of its own; the walk must go on through it to reach "deep".
    GameObject* plain = GameObject::Create("plain", root->transform());
    ParticleSystem* deep = MakeSystem([](ParticleSystem& p) { p.main.startSize = 2.0f; }, "deep", plain->transform());
    ParticleSystem* hidden = MakeSystem([](ParticleSystem& p) { p.main.startSize = 3.0f; }, "hidden", root->transform());
    // An inactive system has to be scaled as well, or it would show at its old size once switched
    // on.
    hidden->gameObject()->SetActive(false);
    EffectLibrary::ScaleEffect(root->gameObject(), 0.5f);
    EXPECT_FLOAT_EQ(root->main.startSize.constant(), 0.5f);
    EXPECT_FLOAT_EQ(deep->main.startSize.constant(), 1.0f);
    EXPECT_FLOAT_EQ(hidden->main.startSize.constant(), 1.5f);
    EffectLibrary::ScaleEffect(nullptr, 2.0f);  // nothing to do, nothing breaks
}

TEST_F(ParticleDrawTest, SizeIsWorldUnitsTimesTheObjectScaleCappedByTheScreenShare) {
    ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
        p.main.startSize = 0.4f;
        p.renderer.maxParticleSize = 0.5f;
        p.emission.bursts = {OneBurst(1)};
    });
    // The cap is 0.5 × 300 = 150 pixels here, too high to matter in this step and the next.
    Frames(2);
    EXPECT_NEAR(DrawnSize(), 40.0f, 0.01f);  // 0.4 units at 100 px per unit

    ps->transform()->SetLocalScale({2, 2, 1});
    Frames(1);
    EXPECT_NEAR(DrawnSize(), 80.0f, 0.01f);

    ps->renderer.maxParticleSize = 0.1f;  // a tenth of 300 pixels
    Frames(1);
    EXPECT_NEAR(DrawnSize(), 30.0f, 0.01f);

    ps->ScaleSize(2.0f);  // particle 0.8 units × 2 = 160 px, cap 0.2 × 300 = 60 px
    Frames(1);
    EXPECT_NEAR(DrawnSize(), 60.0f, 0.01f);

    // With the cap raised to 300 pixels, only the particle's own 0.8 units count: 80 pixels, not
    // 160.
    ps->main.scalingMode = ParticleScalingMode::Shape;  // the transform's scale no longer sizes it
    ps->renderer.maxParticleSize = 1.0f;
    Frames(1);
    EXPECT_NEAR(DrawnSize(), 80.0f, 0.01f);
}

TEST_F(ParticleDrawTest, EveryParticleOfASystemIsOneDrawCall) {
    ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
        p.shape.type = ParticleShapeType::Circle;
        p.shape.radius = 0.5f;
        p.renderer.blend = BlendMode::Additive;
        p.emission.bursts = {OneBurst(25)};
    });
    Frames(2);
    // Stops the test here if there is no call, since the next line indexes the list.
    ASSERT_EQ(mDevice->calls().size(), 1u);
    const auto& call = mDevice->calls()[0];
    // 25 quads of 4 corners, and below 2 triangles of 3 indices for each quad.
    EXPECT_EQ(call.vertices.size(), 100u);
    EXPECT_EQ(call.indices.size(), 150u);
    EXPECT_EQ(call.blend, BlendMode::Additive);
    EXPECT_EQ(call.textureName, "ParticleSoftDot");  // no texture set: the built-in dot
    // Everything lies inside the bounds the renderer culls by.
    Bounds b = ps->bounds();
    Rect box = call.BoundingBox();
    // The view's left edge is at x = -1, so pixel x is (world x + 1) × 100; half a pixel is
    // allowed for rounding.
    EXPECT_GE(box.x, (b.min().x + 1) * 100 - 0.5f);
    EXPECT_LE(box.x + box.w, (b.max().x + 1) * 100 + 0.5f);
}

TEST_F(ParticleDrawTest, RibbonRunsThroughTheParticlesToTheEmitter) {
    ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
        p.main.looping = true;
        p.main.simulationSpace = ParticleSimulationSpace::World;
        p.main.startLifetime = 0.2f;
        p.emission.rateOverDistance = 20.0f;
        p.renderer.renderMode = ParticleRenderMode::Ribbon;
    });
    Frames(1);
    // Moves the emitter in 0.25 steps from x = -0.55 to 0.2. Emission over time is off, so the
    // points come from this movement.
    for (int i = 1; i <= 4; ++i) {
        ps->transform()->SetPosition({-0.8f + 0.25f * static_cast<float>(i), 0.3f, 0});
        Frames(1);
    }
    ASSERT_EQ(mDevice->calls().size(), 1u);
    const auto& call = mDevice->calls()[0];
    // The emitter itself is one more point while it emits. Each point has two edge vertices and
    // each gap between points two triangles: 5 points would give 10 vertices and 24 indices.
    int points = ps->particleCount() + (ps->isEmitting() ? 1 : 0);
    EXPECT_EQ(call.vertices.size(), static_cast<size_t>(2 * points));
    EXPECT_EQ(call.indices.size(), static_cast<size_t>(6 * (points - 1)));
    // The head meets the emitter at (0.2, 0.3): device (120, 120).
    Vec2 head = (call.vertices[call.vertices.size() - 1].position + call.vertices[call.vertices.size() - 2].position) * 0.5f;
    // The last two vertices are the ribbon's edges at the head, so their midpoint is its centre
    // line. Pixel y runs downwards: (1.5 - 0.3) × 100 = 120.
    EXPECT_NEAR(head.x, 120.0f, 0.5f);
    EXPECT_NEAR(head.y, 120.0f, 0.5f);
}
