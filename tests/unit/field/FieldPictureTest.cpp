#include <filesystem>

#include "FieldFixture.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/field/MapFile.h"

using namespace game;
using fieldtest::FieldTest;

// A loaded map with every kind and every colour, drawn by the software renderer into
// <build>/field-all-kinds.png for a look by eye. Generated art is used when the build has it.
TEST_F(FieldTest, PictureOfEveryKindAndColour) {
    const bool realArt = std::filesystem::exists(std::string(OV_RESOURCE_DIR) + "/Balls/Red.png");
    if (realArt) {
        engine::Resources::SetRoot(OV_RESOURCE_DIR);
        Ball::ResetSpriteCaches();
    }
    ASSERT_TRUE(engine::RenderSystem::Init(engine::RenderMode::Software, 640, 960));

    // Layer 0: the ten colours and two Rand-drawn balls; layers 1-2: each special kind in several colours.
    std::vector<BallSignificantData> balls;
    int n = 0;
    for (int P = 0; P < 6; ++P)
        for (int I = 0; I < 2; ++I, ++n)
            balls.push_back({EBallType::Color, static_cast<EColorType>(n < 10 ? n + 1 : 0), 0, P, I});
    n = 0;
    for (int L = 1; L <= 2; ++L)
        for (int P = 0; P < 6; ++P)
            for (int I = 0; I <= L + 1; ++I, ++n)
                balls.push_back({static_cast<EBallType>(1 + n % 6), static_cast<EColorType>(1 + n % 10), L, P, I});
    AddLevel(1, 3);
    auto* map = engine::GameObject::Create("GameMap")->AddComponent<GameMap>();
    map->LoadMapText("1", MapFile::Write({0, 0.5f, 0}, balls));
    ASSERT_EQ(map->GetBallCount(), static_cast<int>(balls.size()));
    Ball* selected = map->GetBall("1_3_0");
    selected->mSelected = true;  // the editor's selection box
    Frames(20);  // ice fades in, icy bombs turn, animations run

    const std::string png = std::string(OV_BINARY_DIR) + "/field-all-kinds.png";
    std::filesystem::remove(png);
    ASSERT_TRUE(engine::RenderSystem::Screenshot(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);

    // The red ball's middle is drawn red.
    engine::Camera* cam = engine::Camera::main();
    Ball* red = map->GetBall("0_0_1");
    ASSERT_EQ(red->mColorType, EColorType::Red);
    engine::Vec2 at = cam->WorldToDevicePoint(red->transform()->position());
    auto px = engine::RenderSystem::device()->ReadPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    ASSERT_TRUE(px.has_value());
    EXPECT_GT(px->r, px->g + 0.2f);
    EXPECT_GT(px->r, px->b + 0.2f);

    // The selection box: a white outline along the selected ball's sprite bounds.
    const engine::Bounds b = selected->SpriteRendererOf()->bounds();
    engine::Vec2 edge = cam->WorldToDevicePoint({b.min().x, b.center.y, 0});
    bool white = false;
    for (int dx = -1; dx <= 1; ++dx) {
        auto e = engine::RenderSystem::device()->ReadPixel(static_cast<int>(edge.x) + dx, static_cast<int>(edge.y));
        white = white || (e && e->r > 0.9f && e->g > 0.9f && e->b > 0.9f);
    }
    EXPECT_TRUE(white);
    engine::RenderSystem::Shutdown();
}
