/*
 * Plays level 1 in the headless game and works the in-game menu over it: folding it out and in,
 * the music and sound switches, the rules panel, the way back to the level map and the drawing
 * order against guide and curtain. Each test gets a data folder of its own, and StartRun starts a
 * new game on that folder, so a second call within one test acts as the same player coming back.
 * Time passes only when the helpers step the engine, so every press is followed by enough frames
 * for its effect to show.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundMgr.h"
#include "game/flow/GS_Game.h"
#include "game/flow/MenuMgr.h"
#include "game/scene/GameMenuBtn.h"
#include "game/shooting/FlyBall.h"
#include "game/tasks/GuideMgr.h"
#include "scenes/SceneRegistry.h"
#include "scenes/runner/HeadlessGame.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

class GameMenuSceneTest : public ::testing::Test {
protected:
    // These switches are statics that outlive a game, so a test would otherwise begin with
    // whatever the one before it left.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ov-gamemenu-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        SoundMgr::mMusicOn = SoundMgr::mSndEffectOn = true;
        MenuMgr::sJumpToLevelPageAtStartup = false;
    }
    void TearDown() override {
        // The game is taken down before its folder is removed, so that nothing it may still write
        // on the way out brings the folder back.
        game.reset();
        fs::remove_all(dir);
    }
    // A run of the game that opens level 1 and waits until it can be played.
    void StartRun() {
        // The old game must be gone before the new one is built; assigning alone would construct
        // the second while the first was still alive.
        game.reset();
        game = std::make_unique<HeadlessGame>(dir.string(), 5, OV_RESOURCE_DIR);
        SceneRegistry::OpenLevel(1);
        Seconds(2.5f);
        ASSERT_NE(GS_Game::mInstance, nullptr);
    }
    static void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number doesn't
        // lose one: 0.05 s gives 3 frames, 2.5 s gives 150.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) Engine::Step(1.0f / 60.0f);
    }
    // Hidden ones too, by their place on the front canvas.
    static GameObject* Obj(const char* name) {
        // A name missing from this table makes at() throw, so a new button needs its path entered
        // here first.
        static const std::map<std::string, std::string> paths = {
            {"GameMenuBtn", "GameMenu/GameMenuBtn"}, {"MusicBtn", "GameMenu/MusicBtn"}, {"SoundBtn", "GameMenu/SoundBtn"},
            {"HelpBtn", "GameMenu/HelpBtn"},         {"MapBtn", "GameMenu/MapBtn"},     {"HowToPlayPanel", "HowToPlayPanel"},
            {"CloseBtn", "HowToPlayPanel/Window/CloseBtn"}};
        GameObject* front = GameObject::Find("FrontCanvas");
        Transform* t = front ? front->transform()->Find(paths.at(name)) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // Presses the button through its component, without any pointer input. The check goes up the
    // hierarchy because a button such as CloseBtn can be active itself while its panel is hidden.
    static void Click(const char* name) {
        GameObject* go = Obj(name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_TRUE(go->activeInHierarchy()) << name;
        go->GetComponent<Button>()->Press();
        Seconds(0.05f);
    }
    // The key is held for 3 frames so that the game sees it go down before it comes up; the half
    // second after that lets the menu finish folding.
    static void Back() {
        Input::InjectKey(KeyCode::Escape, true);
        Seconds(0.05f);
        Input::InjectKey(KeyCode::Escape, false);
        Seconds(0.5f);
    }
    static std::string ShownSprite(const char* name) {
        const Image* image = Obj(name)->GetComponent<Image>();
        return image && image->sprite() ? image->sprite()->name() : "";
    }
    fs::path dir;
    std::unique_ptr<HeadlessGame> game;
};

}  // namespace

// The menu pointer belongs to the first run and must not be used after the next StartRun, which
// destroys that game.
TEST_F(GameMenuSceneTest, FoldsOutSwitchesThatOutliveTheRun) {
    StartRun();
    auto* menu = Obj("GameMenuBtn")->GetComponent<GameMenuBtn>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(Obj("MusicBtn")->activeSelf());

    // A real tap on the menu button: it opens the menu and fires no ball.
    Vec3 at = Camera::main()->WorldToScreenPoint(Obj("GameMenuBtn")->transform()->position());
    // Pointer down and up are fed in as input here, unlike in Click, because only real input could
    // also reach the shooter and fire a ball.
    Input::InjectPointerDown(at.x, at.y);
    Seconds(0.05f);
    Input::InjectPointerUp(at.x, at.y);
    Seconds(0.5f);
    EXPECT_TRUE(menu->mSubMenuVisible);
    for (const char* b : {"MusicBtn", "SoundBtn", "HelpBtn", "MapBtn"}) EXPECT_TRUE(Obj(b)->activeSelf()) << b;
    EXPECT_EQ(GS_Game::mInstance->mFlyBall.get(), nullptr) << "a press on the menu is no shot";

    Click("MusicBtn");
    Click("SoundBtn");
    EXPECT_FALSE(SoundMgr::mMusicOn);
    EXPECT_FALSE(SoundMgr::mSndEffectOn);
    EXPECT_TRUE(SoundMgr::mInstance->mBgmAudioSource->mute());
    EXPECT_EQ(ShownSprite("MusicBtn"), "UI/Btn_MusicOff");

    // The next run starts with both switches off and shows them so.
    SoundMgr::mMusicOn = SoundMgr::mSndEffectOn = true;
    // Both statics were just set back to on, so finding them off after the start shows that the
    // values came from the player's folder.
    StartRun();
    EXPECT_FALSE(SoundMgr::mMusicOn);
    EXPECT_FALSE(SoundMgr::mSndEffectOn);
    Click("GameMenuBtn");
    Seconds(0.5f);
    EXPECT_EQ(ShownSprite("MusicBtn"), "UI/Btn_MusicOff");
    EXPECT_EQ(ShownSprite("SoundBtn"), "UI/Btn_SoundOff");
    Click("MusicBtn");
    EXPECT_TRUE(SoundMgr::mMusicOn);
    EXPECT_FALSE(SoundMgr::mSndEffectOn);
    // With music on and sound off, this run shows that the two switches are stored separately.
    StartRun();
    EXPECT_TRUE(SoundMgr::mMusicOn);
    EXPECT_FALSE(SoundMgr::mSndEffectOn);
}

TEST_F(GameMenuSceneTest, HelpOpensTheRulesAndMapLeadsBackToTheLevelMap) {
    StartRun();
    Click("GameMenuBtn");
    Seconds(0.5f);
    Click("HelpBtn");
    GameObject* panel = Obj("HowToPlayPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());
    Seconds(0.5f);
    EXPECT_FALSE(Obj("GameMenuBtn")->GetComponent<GameMenuBtn>()->mSubMenuVisible) << "the menu folds away";
    Click("CloseBtn");
    EXPECT_FALSE(panel->activeSelf());

    // The back key folds the menu out and in, and closes the rules first when they are open.
    auto* menu = Obj("GameMenuBtn")->GetComponent<GameMenuBtn>();
    Back();
    EXPECT_TRUE(menu->mSubMenuVisible);
    Back();
    EXPECT_FALSE(menu->mSubMenuVisible);
    Click("GameMenuBtn");
    Seconds(0.5f);
    Click("HelpBtn");
    ASSERT_TRUE(panel->activeSelf());
    // One press closes the rules and nothing more: if it also reached the menu, the menu would
    // fold out and the last check would fail.
    Back();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(menu->mSubMenuVisible);

    Click("GameMenuBtn");
    Seconds(0.5f);
    Click("MapBtn");
    // Long enough for the scene change to finish before the active scene is read.
    Seconds(3.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    auto* menuMgr = GameObject::FindObjectOfType<MenuMgr>();
    ASSERT_NE(menuMgr, nullptr);
    EXPECT_EQ(menuMgr->CurStateName(), MenuMgr::kLevelMapState) << "back on the level map, not the main menu";
}

// Level 1 opens with its first guide up; the menu opened over it must not cover the guide, and the
// curtain of a scene change still covers both.
TEST_F(GameMenuSceneTest, AGuideStaysInFrontOfTheOpenMenuAndBehindTheCurtain) {
    StartRun();
    ASSERT_TRUE(GuideMgr::IsShowing());
    Click("GameMenuBtn");
    Seconds(0.5f);
    ASSERT_TRUE(GuideMgr::IsShowing()) << "working the menu by its buttons leaves the guide up";
    const float cameraZ = Camera::main()->transform()->position().z;
    // Distance along z from the camera, where a smaller value is nearer and so in front. A missing
    // object is reported with EXPECT, as an ASSERT can't be used in a lambda that returns a value.
    auto depth = [cameraZ](const char* name) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go ? go->transform()->position().z - cameraZ : 0.0f;
    };
    const float guide = depth("GuideCanvas");
    EXPECT_LT(guide, Obj("MusicBtn")->transform()->position().z - cameraZ);
    EXPECT_LT(guide, Obj("HowToPlayPanel")->transform()->position().z - cameraZ);
    // From front to back the order is curtain, guide, then the menu's button and the rules panel.
    EXPECT_LT(depth("BlackMask"), guide);
}
