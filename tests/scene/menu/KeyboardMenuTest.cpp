// The menus worked with keys and a game controller only, through the real scenes.
#include "MenuFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/field/Ball.h"
#include "game/field/ColorSymbols.h"
#include "game/field/GameMap.h"
#include "game/flow/GS_Game.h"
#include "game/ui/SpriteButton.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/SceneRegistry.h"
#include "game/items/ShopMgr.h"

#include <set>

using namespace menutest;
using engine::KeyCode;

namespace {

void Key(KeyCode k) {
    engine::Input::InjectKey(k, true);
    MenuTest::Frames(1);
    engine::Input::InjectKey(k, false);
    MenuTest::Frames(1);
}

engine::KeyNavigation* Navigation() { return engine::GameObject::FindObjectOfType<engine::KeyNavigation>(); }

std::string Focused() {
    engine::Component* c = Navigation() ? Navigation()->current() : nullptr;
    return c ? c->gameObject()->name() : "";
}

}  // namespace

TEST_F(MenuTest, MenusAreWalkedByKeysAndAControllerFromTheMainMenuIntoALevel) {
    SceneRegistry::Start();
    ASSERT_TRUE(RunUntil([] { return InMenu("Start") && !game::ScreenSwitchBlackout::IsShowing(); }, 10));
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "StartBtn");
    Key(KeyCode::DownArrow);
    Key(KeyCode::UpArrow);
    EXPECT_EQ(Focused(), "StartBtn") << "down to the bottom row and back";
    Key(KeyCode::Return);
    ASSERT_TRUE(RunUntil([] { return InMenu("Level") && !game::ScreenSwitchBlackout::IsShowing(); }, 5));
    if (game::GuideMgr::IsShowing()) game::GuideMgr::CloseGuide();
    CloseAwardPage();
    Frames(15);

    // On the map the first press lands on the level to play next, a locked one above does nothing.
    Key(KeyCode::GamepadDpadDown);
    ASSERT_NE(Navigation()->current(), nullptr);
    EXPECT_EQ(Navigation()->current(), Icon(1)->GetComponent<game::SpriteButton>());
    Key(KeyCode::GamepadA);
    EXPECT_TRUE(StartsLevel()) << "the controller's A starts the level";
}

TEST_F(MenuTest, TheSymbolSwitchOutlivesTheRunAndShowsOnTheBalls) {
    SceneRegistry::Start();
    ASSERT_TRUE(RunUntil([] { return InMenu("Start") && !game::ScreenSwitchBlackout::IsShowing(); }, 10));
    ASSERT_FALSE(game::ColorSymbols::Enabled());
    Tap("SymbolsBtn");
    EXPECT_TRUE(game::ColorSymbols::Enabled());

    // A new run on the same data folder keeps the choice.
    mGame.reset();
    game::GlobalData::ResetToDefaults();
    mGame = std::make_unique<HeadlessGame>(mDir.string(), 7, OV_RESOURCE_DIR);
    EXPECT_TRUE(game::ColorSymbols::Enabled());

    ScenarioOptions options;
    options.level = 1;
    options.maxFrames = 60 * 4;
    std::string error;
    ASSERT_TRUE(ScenarioRunner::Run(options, error)) << error;
    game::GS_Game* play = game::GS_Game::mInstance;
    ASSERT_TRUE(play && play->mMap);
    for (game::Ball* ball : play->mMap->GetAllBalls()) {
        auto sprite = ball->SpriteRendererOf()->sprite();
        ASSERT_TRUE(sprite);
        if (ball->mBallType == game::EBallType::Color) {
            EXPECT_NE(sprite->name().find("Symbols/"), std::string::npos) << sprite->name();
        }
    }
}

// Arrows walk the open icons of the map and its buttons, never a locked icon; the framed icon is the
// one Enter starts, and the shop is worked and closed by keys.
TEST_F(MenuTest, TheMapIsWalkedByArrowsPastItsLockedIcons) {
    game::GlobalData::sCurPassedLevel = 3;
    OpenMap();
    auto focusedLevel = [] {
        engine::Component* c = Navigation()->current();
        auto* icon = c ? c->GetComponent<game::LevelIcon>() : nullptr;
        return icon ? icon->levelNumber : 0;
    };
    auto frameShown = [] {
        engine::GameObject* frame = TapTarget::Find("KeyFocus");
        return frame && frame->activeInHierarchy();
    };
    EXPECT_FALSE(frameShown()) << "no frame before a key is used";
    Key(KeyCode::DownArrow);
    EXPECT_EQ(focusedLevel(), 4) << "the level to play next";
    EXPECT_TRUE(frameShown());

    std::set<int> reached;
    for (KeyCode k : {KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow,
                      KeyCode::RightArrow, KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::UpArrow, KeyCode::UpArrow}) {
        Key(k);
        ASSERT_NE(Navigation()->current(), nullptr);
        if (int level = focusedLevel()) reached.insert(level);
        EXPECT_LE(focusedLevel(), 4) << "a locked icon took the focus";
    }
    EXPECT_GE(reached.size(), 3u) << "the arrows move between the icons";

    // The pointer takes over: the frame goes.
    engine::Input::InjectMouseMove(10, 10);
    Frames(2);
    EXPECT_FALSE(frameShown());

    // Up from the icons reaches the bar at the top; its shop opens by keys and is closed by keys.
    Tap("ShopBtn");
    ASSERT_TRUE(game::ShopMgr::mInstance && game::ShopMgr::mInstance->IsShown());
    engine::Component* firstInShop = nullptr;
    for (int i = 0; i < 4 && Focused() != "CloseBtn"; ++i) {
        Key(KeyCode::UpArrow);
        if (!firstInShop) firstInShop = Navigation()->current();
        EXPECT_TRUE(Focused() == "ShowAdBtn" || Focused() == "CloseBtn") << "behind the shop: " << Focused();
    }
    ASSERT_EQ(Focused(), "CloseBtn");
    Key(KeyCode::Return);
    EXPECT_FALSE(game::ShopMgr::mInstance->IsShown());
    // The back key closes the shop first, and leaves the map only after that.
    Tap("ShopBtn");
    ASSERT_TRUE(game::ShopMgr::mInstance->IsShown());
    Key(KeyCode::GamepadB);
    EXPECT_FALSE(game::ShopMgr::mInstance->IsShown());
    Frames(2);
    EXPECT_TRUE(InMenu("Level"));

    // Back on the map, Enter on an open icon starts that level.
    // (From the bar at the top, where the tap on the shop left the focus.)
    for (int i = 0; i < 8 && focusedLevel() != 3; ++i)
        Key(focusedLevel() == 0 || focusedLevel() > 3 ? KeyCode::DownArrow : KeyCode::RightArrow);
    ASSERT_EQ(focusedLevel(), 3);
    Key(KeyCode::Return);
    EXPECT_TRUE(StartsLevel());
    EXPECT_EQ(game::GlobalData::sCurLevel, 3);
}
