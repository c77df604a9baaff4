// Effects drawn by the software renderer, mid-animation, into PNGs under the build folder for review
// (particles-render/). The checks make sure each one actually puts pixels where it should.
#include <cmath>
#include <filesystem>

#include "ParticleFixture.h"
#include "engine/core/Transform.h"
#include "engine/particles/EffectLibrary.h"
#include "engine/particles/ParticleText.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const Color kSea{0.03f, 0.11f, 0.24f, 1};

// 320 × 480 pixels over 3.2 × 4.8 units, centred on the origin: 100 pixels per unit.
class ParticleRenderTest : public ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        // The real particle art when it has been generated, else every effect falls back to the soft dot.
        if (fs::is_directory(fs::path(OV_RESOURCE_DIR) / "Particles")) Resources::SetRoot(OV_RESOURCE_DIR);
        ASSERT_TRUE(RenderSystem::Init(RenderMode::Software, 320, 480));
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        auto* c = cam->AddComponent<Camera>();
        c->SetOrthographicSize(2.4f);
        c->SetBackgroundColor(kSea);
    }
    GameObject* Make(const char* name) {
        auto make = EffectLibrary::LoadTemplate((fs::path(OV_SOURCE_DIR) / "Assets/Effects" / (std::string(name) + ".json")).string());
        return make ? make() : nullptr;
    }
    // Pixels within `radius` units of a world point that differ clearly from the sea.
    static int LitPixels(Vec2 world, float radius) {
        RenderDevice* d = RenderSystem::device();
        int cx = static_cast<int>(160 + world.x * 100), cy = static_cast<int>(240 - world.y * 100);
        int r = static_cast<int>(radius * 100), lit = 0;
        for (int y = cy - r; y <= cy + r; y += 2)
            for (int x = cx - r; x <= cx + r; x += 2) {
                auto p = d->ReadPixel(x, y);
                if (!p) continue;
                float diff = std::max({std::fabs(p->r - kSea.r), std::fabs(p->g - kSea.g), std::fabs(p->b - kSea.b)});
                if (diff > 0.15f) ++lit;
            }
        return lit;
    }
    static void Save(const std::string& name) {
        fs::path dir = fs::path(OV_BINARY_DIR) / "particles-render";
        fs::create_directories(dir);
        EXPECT_TRUE(RenderSystem::Screenshot((dir / (name + ".png")).string()));
    }
};

}  // namespace

TEST_F(ParticleRenderTest, ExplosionsAndPopsLightUpAroundTheirBall) {
    struct Case {
        const char* name;
        float at;
        float radius;
    } cases[] = {{"HitBomb", 0.15f, 0.8f}, {"IcyBombExplode", 0.2f, 0.8f}, {"Combo", 0.08f, 0.4f},
                 {"IceBreak", 0.15f, 0.5f}, {"CenterBreak", 0.3f, 1.5f}, {"BallCollisionAlert", 0.5f, 0.3f}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* fx = Make(c.name);
        ASSERT_NE(fx, nullptr);
        fx->transform()->SetPosition({0.4f, -0.3f, -0.01f});
        Frames(static_cast<int>(std::lround(c.at * 60)));
        Save(c.name);
        EXPECT_GT(LitPixels({0.4f, -0.3f}, c.radius), 40);
        EXPECT_LT(LitPixels({-1.2f, 1.9f}, 0.2f), 3) << "drawn far from where it was put";
        Object::Destroy(fx);
        Frames(1);
    }
}

TEST_F(ParticleRenderTest, HitWallSpraysIntoTheFieldWhicheverWallItIsOn) {
    // Turned as the game turns it: 0° at the left wall (spray to +x), 180° at the right (spray to -x).
    for (float turn : {0.0f, 180.0f}) {
        GameObject* fx = Make("HitWall");
        ASSERT_NE(fx, nullptr);
        fx->transform()->SetEulerAngles({0, 0, turn});
        Frames(9);
        Save(turn == 0 ? "HitWall_left" : "HitWall_right");
        int ahead = LitPixels({turn == 0 ? 0.7f : -0.7f, 0}, 0.25f);
        int behind = LitPixels({turn == 0 ? -0.7f : 0.7f, 0}, 0.25f);
        EXPECT_GT(ahead, behind + 10) << "turn " << turn;
        Object::Destroy(fx);
        Frames(1);
    }
}

TEST_F(ParticleRenderTest, TrailStreamsBehindAMovingBall) {
    GameObject* ball = GameObject::Create("FlyBall");
    ball->transform()->SetPosition({-1.5f, -1.5f, 0});
    GameObject* tail = Make("BallTail");
    ASSERT_NE(tail, nullptr);
    tail->transform()->SetParent(ball->transform(), false);
    for (int i = 0; i < 10; ++i) {
        ball->transform()->Translate({0.2f, 0.15f, 0});  // 15 units a second, up and to the right
        Frames(1);
    }
    Save("BallTail");
    Vec3 at = ball->transform()->position();
    EXPECT_GT(LitPixels({at.x - 0.6f, at.y - 0.45f}, 0.15f), 5) << "the trail behind the ball";
    EXPECT_LT(LitPixels({at.x + 0.8f, at.y + 0.6f}, 0.15f), 3) << "nothing ahead of it";
}

TEST_F(ParticleRenderTest, ComplimentWordIsDrawn) {
    if (!Font::Default()->valid()) GTEST_SKIP() << "no font on this machine";
    for (const char* language : {"", "zh-Hans"}) {
        ParticleText::SetLanguage(language);
        GameObject* fx = Make("Compliment_3");
        ASSERT_NE(fx, nullptr);
        fx->transform()->SetPosition({0, 0.5f, -1});
        Frames(24);
        Save(std::string("Compliment_3") + (*language ? "_zh" : ""));
        EXPECT_GT(LitPixels({0, 0.5f}, 0.3f), 100) << language;
        Object::Destroy(fx);
        Frames(1);
    }
    ParticleText::SetLanguage("");
}
