/*
 * Follows the player's way through the scenes: logos, main menu, level map, a played level and
 * back, plus the back key, the sound switches and starts without the usual objects. Steps are
 * awaited by polling scene and menu state with RunUntil, which steps a frame between polls. The
 * helpers play a level to its result and then clear the award panels, in that order, since the win
 * buttons are awaited on the finished game's result state.
 */
#include "MenuFixture.h"

#include "engine/core/Resources.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundMgr.h"
#include "game/flow/GS_Game.h"
#include "game/tasks/TipOf3Stars.h"
#include "game/flow/GS_Result.h"
#include "game/flow/GameResultAwardItemPanel.h"
#include "game/flow/StartMgr.h"
#include "game/scene/LogoPlayer.h"
#include "scenes/SceneCamera.h"
#include "scenes/SceneRegistry.h"

namespace menutest {
namespace {

using engine::KeyCode;

// Plays the level in progress by shooting straight up, which wins the first level in a few shots. A
// player closes the three-star tip when it comes up.
bool PlayToTheEnd() {
    // Counts polls with the tip open, not all polls: the increment sits behind the IsShown test.
    // The tip is tapped at counts 30, 60 and so on, which leaves it time to close between taps.
    int frame = 0;
    return MenuTest::RunUntil(
        [&frame] {
            game::GameLogic* logic = game::GameLogic::mInstance;
            // Any result ends the wait, a loss too, so the caller still has to check for a win.
            if (logic && logic->mGameResult != game::EGameResult::NotYet) return true;
            game::TipOf3Stars* tip = game::TipOf3Stars::mInstance;
            if (tip && tip->IsShown() && ++frame % 30 == 0) MenuTest::TapAt({10, 10});
            if (ScenarioRunner::AcceptsShot()) {
                // The aim is a world point, turned into pixels on each shot. TapAt itself steps
                // two frames, so a poll that shoots takes three frames in all; the limit of 120
                // allows 120 * 60 = 7200 polls, not a strict 120 seconds of play.
                const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({0, 3, 0});
                MenuTest::TapAt({s.x, s.y});
            }
            return false;
        },
        120);
}

// Until the win screen's buttons are up; a player closes each award panel on the way.
bool AwaitWinButtons() {
    // Needs a live GameLogic, so call it after PlayToTheEnd. The cast gives null if the state is
    // absent or of another type, and the wait is then skipped.
    auto* result = dynamic_cast<game::GS_Result*>(game::GameLogic::mInstance->GetState("Result"));
    if (!result) return false;
    return MenuTest::RunUntil(
        [result] {
            // Runs on every poll, so panels that come up one after another are each closed before
            // the button is looked for.
            if (result->m_AwardPanel && result->m_AwardPanel->IsShown()) result->m_AwardPanel->OnReturnBtn();
            return result->m_Win_ReturnBtn && result->m_Win_ReturnBtn->activeInHierarchy();
        },
        20);
}

// The key stays down for one whole frame and is up for the next, so the engine steps once with
// each state.
void PressKey(KeyCode key) {
    engine::Input::InjectKey(key, true);
    MenuTest::Frames(1);
    engine::Input::InjectKey(key, false);
    MenuTest::Frames(1);
}

TEST_F(MenuTest, FreshPlayerGoesFromTheLogosThroughTheMapToTheFirstLevelAndBack) {
    SceneRegistry::Start();
    Frames(2);
    ASSERT_EQ(Scene(), "Start");
    ASSERT_NE(game::LogoPlayer::mInstance, nullptr);
    Seconds(1.0f);
    EXPECT_EQ(Scene(), "Start") << "the logos are shown first";
    ASSERT_TRUE(RunUntil([] { return InMenu("Start"); }, 8)) << "after the logos comes the main menu";

    Tap("StartBtn");
    // The icons are awaited along with the menu state, because Icon(1) is null until the
    // dictionary holds it and is dereferenced just below.
    ASSERT_TRUE(RunUntil([] { return InMenu("Level") && !Map()->mLevelIconDic.empty(); }, 3));
    ASSERT_TRUE(CurtainCleared());
    EXPECT_TRUE(Icon(1)->mIsCurLevel);
    EXPECT_TRUE(Icon(1)->IsOpen());
    for (int level = 2; level <= 10; ++level) {
        ASSERT_NE(Icon(level), nullptr);
        EXPECT_FALSE(Icon(level)->IsOpen()) << "level " << level;
        EXPECT_EQ(Icon(level)->GetComponent<engine::SpriteRenderer>()->sprite(), Icon(level)->greyLevelIcon);
    }
    const engine::Vec2 one = IconScreenPoint(1);
    EXPECT_GT(one.y, 100.0f) << "level 1 is on screen, clear of the bottom bar";
    EXPECT_LT(one.y, 480.0f);
    EXPECT_FLOAT_EQ(RootY(), Scroller()->m_LevelIconRoot_MaxY) << "the map rests at its start";
    ASSERT_TRUE(game::GuideMgr::IsShowing()) << "a player without stars is told to tap a level";
    game::GuideMgr::CloseGuide();
    CloseAwardPage();

    Tap("Route_1/Level_1");
    ASSERT_TRUE(RunUntil([] { return Scene() == "Game"; }, 2));
    EXPECT_EQ(game::GlobalData::sCurLevel, 1);
    EXPECT_EQ(game::GameLogic::sLevelID, 1);

    ASSERT_TRUE(PlayToTheEnd());
    ASSERT_EQ(game::GameLogic::mInstance->mGameResult, game::EGameResult::Win);
    // Read before the return, while the level's GameLogic is still there; the map's icon is
    // compared with it afterwards.
    const int stars = game::GameLogic::mInstance->mCurStar;
    ASSERT_TRUE(AwaitWinButtons());
    Tap("WinUI/ReturnBtn");
    ASSERT_TRUE(RunUntil([] { return InMenu("Level") && !Map()->mLevelIconDic.empty(); }, 15))
        << "a return from a level opens the map";
    ASSERT_TRUE(CurtainCleared());
    EXPECT_EQ(game::GlobalData::sCurPassedLevel, 1);
    Frames(2);
    EXPECT_FALSE(Icon(1)->mIsCurLevel);
    EXPECT_TRUE(Icon(1)->stars->gameObject()->activeSelf());
    // The star count is the index into the sprites: a win with 2 stars must show starsSprites[2].
    EXPECT_EQ(Icon(1)->stars->sprite(), Icon(1)->starsSprites[static_cast<size_t>(stars)]);
    EXPECT_TRUE(Icon(2)->mIsCurLevel);
    EXPECT_FALSE(Icon(3)->IsOpen());
}

TEST_F(MenuTest, StartUpWithoutALogoPlayerStillReachesTheMenu) {
    // A start scene of just a camera and StartMgr. With no logos to wait for, the menu has to come
    // within one second, where the full start is given eight.
    engine::SceneManager::RegisterScene("BareStart", [] {
        SceneCamera::Create();
        engine::GameObject::Create("StartMgr")->AddComponent<game::StartMgr>();
    });
    engine::SceneManager::LoadScene("BareStart");
    ASSERT_TRUE(RunUntil([] { return InMenu("Start"); }, 1));
}

// The return buttons of the game scene ask for the map once; any later way into the menu opens the
// main menu.
TEST_F(MenuTest, TheMenuOpensOnTheMapOnlyRightAfterAReturnFromALevel) {
    OpenMap();
    EXPECT_FALSE(game::MenuMgr::sJumpToLevelPageAtStartup) << "the menu used the request";
    // The map is still open at this point, so the wait for "Start" cannot be met before the new
    // load has taken place.
    engine::SceneManager::LoadScene("Menu");
    ASSERT_TRUE(RunUntil([] { return InMenu("Start"); }, 1));
}

TEST_F(MenuTest, ScenesOpenedWithoutTheGlobalRootSendTheRunToStart) {
    // The control case: with GlobalObjs present, the menu must stay for half a second, so the
    // jumps to "Start" below can be put down to the missing root.
    engine::SceneManager::LoadScene("Menu");
    ASSERT_TRUE(RunUntil([] { return InMenu("Start"); }, 1));
    Seconds(0.5f);
    EXPECT_EQ(Scene(), "Menu") << "with the root present nothing happens";

    for (const char* scene : {"Menu", "Game"}) {
        // A frame is stepped before the load so that the scene comes up with the root already
        // gone. The second round destroys the root that the start scene made in the first, which
        // is why its return is checked.
        engine::Object::Destroy(engine::GameObject::Find("GlobalObjs"));
        Frames(1);
        engine::SceneManager::LoadScene(scene);
        ASSERT_TRUE(RunUntil([] { return Scene() == "Start"; }, 1)) << scene;
        Frames(2);
        EXPECT_NE(engine::GameObject::Find("GlobalObjs"), nullptr) << "the start scene makes the root again";
    }
}

// Esc is "back": from the map to the main menu, from the main menu out of the game, saving first.
TEST_F(MenuTest, BackKeyLeavesTheMapThenQuitsAfterSaving) {
    OpenMap();
    PressKey(KeyCode::Escape);
    ASSERT_TRUE(RunUntil([] { return InMenu("Start"); }, 2));
    EXPECT_FALSE(engine::Engine::IsQuitting());

    game::GlobalData::sCurPassedLevel = 5;  // progress not yet written
    // The default of 0 comes back, which shows that the 5 is so far held in memory alone; the same
    // read after the key press must give 5.
    ASSERT_EQ(engine::PlayerPrefs::GetInt("CurPassedLevel", 0), 0);
    PressKey(KeyCode::Escape);
    EXPECT_TRUE(engine::Engine::IsQuitting());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurPassedLevel", 0), 5) << "saved before the end";
}

// The main menu's switches turn music and sound off, and they stay off in the next run.
TEST_F(MenuTest, SoundSwitchesOfTheMainMenuPersistBetweenRuns) {
    auto openMainMenu = [] {
        engine::SceneManager::LoadScene("Menu");
        ASSERT_TRUE(RunUntil([] { return InMenu("Start"); }, 1));
        Frames(2);
    };
    // Compares the button's sprite with one loaded by path, so it relies on repeated loads of one
    // path giving equal sprites.
    auto shows = [](const char* name, const char* sprite) {
        auto* image = TapTarget::Find(name)->GetComponent<engine::Image>();
        return image->sprite() == engine::Resources::Load<engine::Sprite>(sprite);
    };
    openMainMenu();
    // Both must be on at the start, since each tap flips its switch and would otherwise turn it
    // on.
    ASSERT_TRUE(game::SoundMgr::mMusicOn && game::SoundMgr::mSndEffectOn);
    EXPECT_TRUE(shows("MusicBtn", "UI/Btn_MusicOn"));
    Tap("MusicBtn");
    Tap("SoundBtn");
    EXPECT_FALSE(game::SoundMgr::mMusicOn);
    EXPECT_FALSE(game::SoundMgr::mSndEffectOn);
    EXPECT_TRUE(shows("MusicBtn", "UI/Btn_MusicOff"));
    EXPECT_TRUE(shows("SoundBtn", "UI/Btn_SoundOff"));

    // The second run opens the same data directory, where the choices were stored. One more tap
    // then shows that a switch restored as off can still be turned on.
    mGame.reset();
    mGame = std::make_unique<HeadlessGame>(mDir.string(), 7, OV_RESOURCE_DIR);
    openMainMenu();
    EXPECT_FALSE(game::SoundMgr::mMusicOn);
    EXPECT_FALSE(game::SoundMgr::mSndEffectOn);
    EXPECT_TRUE(shows("MusicBtn", "UI/Btn_MusicOff"));
    Tap("MusicBtn");
    EXPECT_TRUE(game::SoundMgr::mMusicOn);
}

}  // namespace
}  // namespace menutest
