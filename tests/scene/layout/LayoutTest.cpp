#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GS_Game.h"
#include "game/items/ShopMgr.h"
#include "scenes/runner/HeadlessGame.h"
#include "scenes/runner/ScenarioRunner.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A screen-pixel box (origin bottom-left of the game's frame).
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(Vec3 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    bool Overlaps(const Box& o, float slack = 0.5f) const {
        return x0 + slack < o.x1 && o.x0 + slack < x1 && y0 + slack < o.y1 && o.y0 + slack < y1;
    }
    Vec2 Centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
};

GameObject* Named(const char* name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_TRUE(go) << name;
    return go;
}

Box UIBox(const char* name) {
    Box b;
    GameObject* go = Named(name);
    auto* rt = go ? RectTransform::Of(go) : nullptr;
    Camera* cam = Camera::main();
    if (!rt || !cam) return b;
    Vec3 c[4];
    rt->GetWorldCorners(c);
    for (Vec3 p : c) b.Add(cam->WorldToScreenPoint(p));
    return b;
}

// The drawn sprites of an object and its children.
Box SpriteBox(const char* name) {
    Box b;
    GameObject* go = Named(name);
    Camera* cam = Camera::main();
    if (!go || !cam) return b;
    for (SpriteRenderer* sr : go->GetComponentsInChildren<SpriteRenderer>()) {
        if (!sr->sprite()) continue;
        b.Add(cam->WorldToScreenPoint(sr->bounds().min()));
        b.Add(cam->WorldToScreenPoint(sr->bounds().max()));
    }
    return b;
}

struct Shape {
    const char* name;
    int w, h;
};

// Where the launcher sits in the lower panel, as a share of the panel's width and height.
Vec2 LauncherInPanel() {
    Box panel = UIBox("DownPanel"), launcher = SpriteBox("BottomEdge/Shooter/Launcher");
    return {(launcher.Centre().x - panel.x0) / panel.w(), (launcher.Centre().y - panel.y0) / panel.h()};
}

class LayoutTest : public ::testing::Test {
protected:
    // One game for the suite: the tables load once per process.
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("ov-layout-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        game = std::make_unique<HeadlessGame>(dir.string(), 5, OV_RESOURCE_DIR);
    }
    static void TearDownTestSuite() {
        game.reset();
        Screen::SetSize(640, 960);
        fs::remove_all(dir);
    }
    // Level 1 on a w × h output, played up to the first shot.
    void OpenLevel(int w, int h) {
        auto playID = [] { return game::GS_Game::mInstance ? game::GS_Game::mInstance->gameObject()->GetInstanceID() : 0; };
        const uint64_t before = playID();
        Screen::SetSize(w, h);
        ScenarioOptions o;
        o.level = 1;
        std::string error;
        ASSERT_TRUE(ScenarioRunner::Run(o, error)) << error;
        // Until the new scene's play state holds the field and shows its panels.
        for (int i = 0; i < 600 && !(playID() != before && ScenarioRunner::AcceptsShot() && GameObject::Find("UpPanel")); ++i)
            Engine::Step(1.0f / 60.0f);
        ASSERT_NE(playID(), before);
        ASSERT_TRUE(ScenarioRunner::AcceptsShot());
    }
    static inline std::unique_ptr<HeadlessGame> game;
    static inline fs::path dir;
};

// Every shape from 3:4 to 9:19.5 lays out the play screen like the reference: the panels at their
// edges without overlapping, the score bar between them under the level number, the cannon in its
// frame of the lower panel, the queue clear of the item buttons. Other shapes are letterboxed to the
// nearest of those.
TEST_F(LayoutTest, PlayScreenAtEveryShape) {
    OpenLevel(640, 960);
    const Vec2 reference = LauncherInPanel();

    const Shape shapes[] = {{"2:3", 640, 960},  {"9:16", 540, 960},      {"3:4", 720, 960},
                            {"9:19.5", 443, 960}, {"landscape", 1280, 720}, {"very tall", 400, 1200}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        OpenLevel(s.w, s.h);
        const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
        EXPECT_GE(aspect, 9.0f / 19.5f - 0.005f);
        EXPECT_LE(aspect, 0.75f + 0.005f);
        const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());

        Box up = UIBox("UpPanel"), down = UIBox("DownPanel"), bar = SpriteBox("ScoreBar");
        Box level = UIBox("LevelNumber"), stars = UIBox("TotalStarText");
        EXPECT_NEAR(up.y1, H, 1.0f) << "the upper panel keeps to the top edge";
        EXPECT_NEAR(down.y0, 0, 1.0f) << "the lower panel keeps to the bottom edge";
        EXPECT_LE(up.x0, 0.5f);
        EXPECT_GE(up.x1, W - 0.5f) << "the panels span the width";
        EXPECT_LE(down.x0, 0.5f);
        EXPECT_GE(down.x1, W - 0.5f);
        EXPECT_FALSE(up.Overlaps(down));
        EXPECT_LE(bar.y1, up.y0 + 1.0f) << "the score bar sits under the upper panel";
        EXPECT_GE(bar.y0, down.y1) << "and above the lower one";
        EXPECT_FALSE(bar.Overlaps(level)) << "the bar leaves the level number in view";
        EXPECT_FALSE(bar.Overlaps(stars));
        EXPECT_GE(bar.x0, 0);
        EXPECT_LE(bar.x1, W);

        const Vec2 launcher = LauncherInPanel();
        EXPECT_NEAR(launcher.x, reference.x, 0.01f) << "the cannon stays in its frame";
        EXPECT_NEAR(launcher.y, reference.y, 0.03f) << "the cannon stays in its frame";
        Box queue = SpriteBox("QueueTray");
        for (const char* item : {"SpinItem", "LaserItem"}) {
            Box icon = UIBox((std::string("PanelCanvas/DownPanel/") + item).c_str());
            EXPECT_FALSE(queue.Overlaps(icon)) << item;
            EXPECT_FALSE(SpriteBox("BottomEdge/Shooter/Launcher").Overlaps(icon)) << item;
            EXPECT_GE(icon.x0, 0) << item;
            EXPECT_LE(icon.x1, W) << item;
        }
    }
}

// A press in a letterboxed window lands where the game draws it, and a press in the bars is nobody's.
TEST_F(LayoutTest, InputMapsThroughTheLetterbox) {
    OpenLevel(1280, 720);
    const Rect frame = Screen::frameRect();
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_FLOAT_EQ(frame.x, 370);

    auto click = [](float wx, float wy) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(wx);
            e.button.y = static_cast<Sint32>(wy);
            InputSystem::HandleEvent(e);
            Engine::Step(1.0f / 60.0f);
        }
    };
    // The shop button, in window pixels (origin top-left).
    const Vec2 shop = UIBox("ShopBtn").Centre();
    const float wx = frame.x + shop.x, wy = frame.y + frame.h - shop.y;

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = static_cast<Sint32>(wy);
    InputSystem::HandleEvent(down);
    Engine::Step(1.0f / 60.0f);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a press in the bar is dropped";
    click(100, wy);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "and so is its release";

    ASSERT_TRUE(game::ShopMgr::mInstance);
    EXPECT_FALSE(game::ShopMgr::mInstance->IsShown());
    click(wx, wy);
    for (int i = 0; i < 30; ++i) Engine::Step(1.0f / 60.0f);
    EXPECT_TRUE(game::ShopMgr::mInstance->IsShown()) << "the press at the drawn shop button opens the shop";
}

}  // namespace
