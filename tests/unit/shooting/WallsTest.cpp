/*
 * Checks where the four walls end up once the scene runs: they are built at fixed places and,
 * about 0.1 s later, moved to the edges of what the camera shows. MakeWalls replaces the base
 * fixture's set with one pushed far off the screen, so that a wall which has moved is easy to tell
 * from one which has not. The tests then step frames and compare world positions. The test of the
 * top wall under a UI panel is built only where the UI header can be found.
 */
#include <gtest/gtest.h>

#include "ShootingFixture.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shooting/Walls.h"

#if __has_include("engine/ui/RectTransform.h")
#include "engine/ui/RectTransform.h"
#define OV_TEST_HAS_UI 1
#else
#define OV_TEST_HAS_UI 0
#endif

namespace shoottest {
namespace {

using engine::Vec3;

class WallsTest : public ShootingTest {
protected:
    // A fresh set of walls off-screen, each with a visible renderer, as a scene would place them.
    game::Walls* MakeWalls() {
        // The destroyed object stays in wallsObject, so a test that calls this repeatedly has to
        // point wallsObject at the newer set in between.
        engine::Object::Destroy(wallsObject);
        Frames(1);
        auto* go = engine::GameObject::Create("Walls2");
        auto* w = go->AddComponent<game::Walls>();
        w->CreateWallBodies(go->transform());
        for (auto* wall : {w->m_LeftWall.get(), w->m_RightWall.get(), w->m_TopWall.get(), w->m_BottomWall.get()}) {
            // Times 3 takes the left wall from x -3.2 to -9.6 and the top wall from y 4.8 to 14.4;
            // z 1 is there to show that later moves keep it.
            wall->transform()->SetPosition(wall->transform()->position() * 3 + Vec3{0, 0, 1});
            wall->AddComponent<engine::SpriteRenderer>();
        }
        return w;
    }
    static Vec3 P(const engine::Ptr<engine::GameObject>& o) { return o->transform()->position(); }
};

TEST_F(WallsTest, BodiesAreNamedTaggedAndOnTheWallLayer) {
    for (auto* wall : {walls->m_LeftWall.get(), walls->m_RightWall.get(), walls->m_TopWall.get(), walls->m_BottomWall.get()}) {
        EXPECT_TRUE(wall->CompareTag("Wall"));
        EXPECT_EQ(wall->layer(), engine::Layers::NameToLayer("Wall"));
    }
    EXPECT_EQ(walls->m_LeftWall->name(), "LeftWall");
    EXPECT_EQ(walls->m_BottomWall->name(), "BottomWall");
}

// 0.1 s after the start the side and bottom walls sit on the screen's edges, whatever its shape;
// their other coordinates stay.
TEST_F(WallsTest, SideAndBottomWallsFollowTheScreen) {
    struct Case {
        int w, h;
        float halfWidth;
    } cases[] = {{640, 960, 3.2f}, {720, 1280, 4.8f * 720 / 1280}, {1080, 1620, 3.2f}};
    // The half height stays 4.8 units, so the half width is 4.8 * w / h: 2.7 for 720 x 1280 and
    // 3.2 for both screens of shape 2:3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        engine::Screen::SetSize(c.w, c.h);
        game::Walls* w = MakeWalls();
        Frames(1);
        for (auto* wall : {w->m_LeftWall.get(), w->m_TopWall.get()})
            EXPECT_FALSE(wall->GetComponent<engine::SpriteRenderer>()->enabled());
        EXPECT_NEAR(P(w->m_LeftWall).x, -9.6f, 1e-4);  // not yet
        // 0.12 s rounds up to 8 frames; with the one above that makes 9, or 0.15 s, past the 0.1 s
        // delay.
        Seconds(0.12f);
        EXPECT_NEAR(P(w->m_LeftWall).x, -c.halfWidth, 1e-4);
        EXPECT_NEAR(P(w->m_RightWall).x, c.halfWidth, 1e-4);
        EXPECT_NEAR(P(w->m_BottomWall).y, -4.8f, 1e-4);
        EXPECT_EQ(P(w->m_LeftWall).y, 0);
        EXPECT_EQ(P(w->m_LeftWall).z, 1);
        EXPECT_EQ(P(w->m_BottomWall).x, 0);
        wallsObject = w->gameObject();
    }
}

TEST_F(WallsTest, TopWallStaysWithoutAPanel) {
    game::Walls* w = MakeWalls();
    engine::LogCapture cap;
    Seconds(0.2f);
    EXPECT_NEAR(P(w->m_TopWall).y, 14.4f, 1e-4);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "Walls:no upper panel"));
}

TEST_F(WallsTest, WithoutACameraNothingMoves) {
    engine::Object::Destroy(camera->gameObject());
    game::Walls* w = MakeWalls();
    Seconds(0.2f);
    EXPECT_NEAR(P(w->m_LeftWall).x, -9.6f, 1e-4);
}

#if OV_TEST_HAS_UI
// The top wall sits at the lower edge of a panel anchored to the top of the canvas.
TEST_F(WallsTest, TopWallSitsUnderTheUpperPanel) {
    game::Walls* w = MakeWalls();
    auto* canvas = engine::GameObject::Create("Canvas");
    auto* canvasRect = canvas->AddComponent<engine::RectTransform>();
    canvasRect->SetSizeDelta({640, 960});
    auto* panel = engine::GameObject::Create("UpPanel", canvas->transform());
    auto* panelRect = panel->AddComponent<engine::RectTransform>();
    panelRect->SetAnchors({0, 1}, {1, 1});
    panelRect->SetPivot({0.5f, 0.5f});
    panelRect->SetSizeDelta({0, 120});
    // The panel's centre lies 60 px below the canvas top and its height is 120 px, so its lower
    // edge is 120 px, or 1.2 units, down: 4.8 - 1.2 = 3.6.
    panelRect->SetAnchoredPosition({0, -60});
    w->m_UIUpPanel = panel;
    w->m_UIPanelCanvas = canvas;
    Seconds(0.2f);
    EXPECT_NEAR(P(w->m_TopWall).y, 4.8f - 1.2f, 1e-3);
}
#endif

}  // namespace
}  // namespace shoottest
