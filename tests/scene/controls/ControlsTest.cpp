// The play screen worked by keys and by a game controller alone, through the real scenes: aiming,
// shooting, items and the in-game menu, and the hand-over between them and the pointer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/KeyNavigation.h"
#include "game/field/ColorSymbols.h"
#include "game/flow/GS_Game.h"
#include "game/flow/GS_Result.h"
#include "game/flow/GameResultAwardItemPanel.h"
#include "game/flow/GlobalData.h"
#include "game/flow/GameLogic.h"
#include "game/items/ItemMgr.h"
#include "game/items/ShopMgr.h"
#include "game/scene/GameMenuBtn.h"
#include "game/scene/ScreenSwitchBlackout.h"
#include "game/shooting/FlyBall.h"
#include "game/shooting/InputMgr.h"
#include "game/shooting/Shooter.h"
#include "game/tasks/GuideMgr.h"
#include "game/ui/DebugMode.h"
#include "scenes/SceneRegistry.h"
#include "scenes/runner/HeadlessGame.h"
#include "scenes/runner/ScenarioRunner.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ov-controls-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        run = std::make_unique<HeadlessGame>(dir.string(), 3, OV_RESOURCE_DIR);
        SceneRegistry::OpenLevel(1);
    }
    void TearDown() override {
        DebugMode::IsDebugMode = false;
        run.reset();
        fs::remove_all(dir);
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(1.0f / 60.0f);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    static bool RunUntil(const std::function<bool()>& done, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    static void Key(KeyCode k) {
        Input::InjectKey(k, true);
        Frames(1);
        Input::InjectKey(k, false);
        Frames(1);
    }
    static void Hold(KeyCode k, float s) {
        Input::InjectKey(k, true);
        Seconds(s);
        Input::InjectKey(k, false);
        Frames(1);
    }
    static void Tilt(float x, float s) {
        Input::InjectGamepadAxis(GamepadAxis::LeftX, x);
        Seconds(s);
        Input::InjectGamepadAxis(GamepadAxis::LeftX, 0);
        Frames(1);
    }

    static GS_Game* Play() { return GS_Game::mInstance; }
    static bool Decided() { return GameLogic::mInstance && GameLogic::mInstance->mGameResult != EGameResult::NotYet; }
    // Play takes a shot; the first guides of level 1 are closed with a key, as a player without a
    // mouse would.
    static void ReachPlay() {
        ASSERT_TRUE(RunUntil([] { return ScenarioRunner::AcceptsShot(); }, 10));
        ASSERT_TRUE(RunUntil([] { return GuideMgr::IsShowing(); }, 0.5f));
        for (int i = 0; i < 5 && GuideMgr::IsShowing(); ++i) {
            Seconds(GuideMgr::kMinShowTime + 0.1f);
            Key(KeyCode::Return);
        }
        ASSERT_FALSE(GuideMgr::IsShowing());
        Frames(2);
    }
    static LineRenderer* Line() { return Shooter::mInstance->m_ShootingLine.get(); }
    static bool LineShown() { return Line()->gameObject()->activeInHierarchy(); }
    // Degrees from straight up of the line's first leg, positive to the right.
    static float LineAngle() {
        const auto& p = Line()->positions();
        if (p.size() < 2) return NAN;
        return std::atan2(p[1].x - p[0].x, p[1].y - p[0].y) * kRad2Deg;
    }
    static float Aim() { return Play()->mKeyAim.Angle(); }
    static GameMenuBtn* Menu() { return GameObject::FindObjectOfType<GameMenuBtn>(); }
    static std::string Focused() {
        auto* nav = GameObject::FindObjectOfType<KeyNavigation>();
        Component* c = nav ? nav->current() : nullptr;
        return c ? c->gameObject()->name() : "";
    }

    fs::path dir;
    std::unique_ptr<HeadlessGame> run;
};

// How a player without a mouse turns the aim one way and the other, and shoots.
struct Player {
    const char* name;
    std::function<void(float seconds)> turnRight, turnLeft;
    std::vector<KeyCode> shoot;  // taken in turn, shot after shot
    KeyCode submit;              // presses what the interface's focus frame marks
    Input::Device device;
};

}  // namespace

TEST_F(ControlsTest, LevelOneIsWonByKeysAloneAndByAControllerAlone) {
    const Player players[] = {
        {"keyboard", [](float s) { Hold(KeyCode::D, s); }, [](float s) { Hold(KeyCode::LeftArrow, s); },
         {KeyCode::Space, KeyCode::UpArrow, KeyCode::W, KeyCode::Return}, KeyCode::Return, Input::Device::Keyboard},
        {"controller", [](float s) { Tilt(0.9f, s); }, [](float s) { Tilt(-0.9f, s); },
         {KeyCode::GamepadA}, KeyCode::GamepadA, Input::Device::Gamepad},
    };
    for (const Player& player : players) {
        SCOPED_TRACE(player.name);
        TearDown();
        SetUp();
        // Keys before play has taken over (the curtain, the ready screen) neither aim nor shoot.
        Key(player.shoot[0]);
        player.turnRight(0.3f);
        ASSERT_TRUE(RunUntil([] { return ScenarioRunner::AcceptsShot(); }, 10));
        EXPECT_EQ(Aim(), 0);
        EXPECT_EQ(Shooter::QueueCount(), GameLogic::sLevelData.mShootBallCount);

        int shots = 0;
        for (int turn = 0; turn < 20 && !Decided(); ++turn) {
            ASSERT_TRUE(RunUntil([] { return Decided() || ScenarioRunner::AcceptsShot(); }, 20));
            if (Decided()) break;
            // The aim wanders off and comes back before each shot; the first shot closes the guide.
            player.turnRight(0.3f);
            player.turnLeft(0.3f);
            const bool guide = GuideMgr::IsShowing();
            Key(player.shoot[static_cast<size_t>(turn) % player.shoot.size()]);
            if (!guide) {
                EXPECT_TRUE(Play()->mFlyBall || Decided()) << "shot " << turn;
                ++shots;
            }
        }
        ASSERT_TRUE(RunUntil([] { return Decided(); }, 10));
        EXPECT_EQ(GameLogic::mInstance->mGameResult, EGameResult::Win);
        EXPECT_GE(shots, 2) << "a burst, then the centre";
        EXPECT_EQ(Input::lastDevice(), player.device);
        EXPECT_FALSE(Play()->mIsMouseDown);

        // The same keys take the award of the first three-star win and go on to the next level.
        auto* result = dynamic_cast<GS_Result*>(GameLogic::mInstance->GetState("Result"));
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(RunUntil([&] { return result->m_AwardPanel && result->m_AwardPanel->IsShown(); }, 15));
        Seconds(1);  // it springs open
        Key(KeyCode::DownArrow);
        EXPECT_EQ(Focused(), "ReturnBtn") << "the award's OK";
        Key(player.submit);
        EXPECT_FALSE(result->m_AwardPanel->IsShown());
        ASSERT_TRUE(RunUntil([&] { return result->m_Win_ContinueBtn->activeInHierarchy(); }, 5));
        Seconds(0.8f);
        Key(KeyCode::DownArrow);
        EXPECT_EQ(Focused(), "ContinueBtn");
        Key(player.submit);
        EXPECT_TRUE(ScreenSwitchBlackout::IsShowing()) << "on its way, before the result screen goes on by itself";
        EXPECT_TRUE(RunUntil([] { return GlobalData::sCurLevel == 2; }, 3));
    }
}

TEST_F(ControlsTest, TheTurnKeysRampTheAimWhichKeepsToItsRange) {
    ASSERT_NO_FATAL_FAILURE(ReachPlay());
    EXPECT_FALSE(LineShown()) << "no line before the keys are used";

    // The axis ramps up at 2 per second while held and settles back as fast.
    Input::InjectKey(KeyCode::RightArrow, true);
    Seconds(0.25f);
    EXPECT_NEAR(InputMgr::GetAxis(GS_Game::kAimAxis), 0.5f, 0.04f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(InputMgr::GetAxis(GS_Game::kAimAxis), 1.0f);
    EXPECT_TRUE(LineShown());
    EXPECT_GT(Aim(), 0);
    EXPECT_NEAR(LineAngle(), Aim(), 0.5f) << "the line follows the aim";
    Input::InjectKey(KeyCode::RightArrow, false);
    Seconds(0.25f);
    EXPECT_NEAR(InputMgr::GetAxis(GS_Game::kAimAxis), 0.5f, 0.04f);
    const float eased = Aim();
    Seconds(0.3f);
    EXPECT_EQ(InputMgr::GetAxis(GS_Game::kAimAxis), 0);
    EXPECT_GT(Aim(), eased) << "the aim turns on while the axis settles";

    // Held long, the aim stops at the pointer's limit on either side, and the shot leaves along it.
    Hold(KeyCode::RightArrow, 3);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Aim(), Shooter::kMaxAimAngle);
    EXPECT_NEAR(LineAngle(), Shooter::kMaxAimAngle, 0.5f);
    Hold(KeyCode::A, 4);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Aim(), -Shooter::kMaxAimAngle);
    Hold(KeyCode::GamepadDpadRight, 0.3f);
    Seconds(0.6f);
    EXPECT_GT(Aim(), -Shooter::kMaxAimAngle) << "the d-pad turns it too";
    Hold(KeyCode::GamepadDpadLeft, 1);
    Seconds(0.6f);
    Key(KeyCode::Space);
    ASSERT_TRUE(Play()->mFlyBall);
    EXPECT_FALSE(LineShown()) << "no line while the ball flies";
    const Vec3 v = Play()->mFlyBall->mVelocity;
    EXPECT_NEAR(std::atan2(v.x, v.y) * kRad2Deg, -Shooter::kMaxAimAngle, 0.5f);
}

TEST_F(ControlsTest, UnderTheOpenMenuKeysWorkTheMenuAndNotThePlay) {
    ASSERT_NO_FATAL_FAILURE(ReachPlay());
    Hold(KeyCode::RightArrow, 0.3f);
    Seconds(0.4f);
    const float aim = Aim();
    ASSERT_TRUE(LineShown());
    const int queued = Shooter::QueueCount();
    const int lasers = ItemMgr::mInstance->GetItemCnt(ItemMgr::LaserItemID);

    Key(KeyCode::Escape);
    Seconds(0.5f);
    ASSERT_TRUE(Menu()->mSubMenuVisible);
    EXPECT_FALSE(LineShown()) << "no aiming line under the menu";
    // (Up and Enter, or the controller's A, belong to the menu now.)
    for (KeyCode k : {KeyCode::Space, KeyCode::W, KeyCode::Alpha2, KeyCode::GamepadX}) Key(k);
    Input::InjectKey(KeyCode::D, true);
    Seconds(0.3f);
    EXPECT_EQ(InputMgr::GetAxis(GS_Game::kAimAxis), 0) << "the aim's axis stays at rest";
    Input::InjectKey(KeyCode::D, false);
    Seconds(0.4f);
    EXPECT_EQ(Aim(), aim);
    EXPECT_EQ(Shooter::QueueCount(), queued);
    EXPECT_FALSE(Play()->mFlyBall);
    EXPECT_EQ(ItemMgr::mInstance->GetItemCnt(ItemMgr::LaserItemID), lasers);

    // The arrows walk the menu from its button down to the symbol switch; Enter flips it.
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "GameMenuBtn");
    for (const char* next : {"MapBtn", "HelpBtn", "SymbolsBtn"}) {
        Key(KeyCode::DownArrow);
        EXPECT_EQ(Focused(), next);
    }
    const bool symbols = ColorSymbols::Enabled();
    Key(KeyCode::Return);
    EXPECT_NE(ColorSymbols::Enabled(), symbols);
    EXPECT_FALSE(Play()->mFlyBall);

    // Enter on the menu button folds it away, and that press is no shot either.
    for (int i = 0; i < 3; ++i) Key(KeyCode::UpArrow);
    ASSERT_EQ(Focused(), "GameMenuBtn");
    Key(KeyCode::Return);
    EXPECT_FALSE(Menu()->mSubMenuVisible);
    EXPECT_FALSE(Play()->mFlyBall);
    EXPECT_EQ(Shooter::QueueCount(), queued);

    // The controller's Start opens and closes it as Esc does; then play has the keys again.
    Key(KeyCode::GamepadStart);
    EXPECT_TRUE(Menu()->mSubMenuVisible);
    Key(KeyCode::GamepadStart);
    EXPECT_FALSE(Menu()->mSubMenuVisible);
    Seconds(0.5f);
    Key(KeyCode::Space);
    EXPECT_TRUE(Play()->mFlyBall);
}

TEST_F(ControlsTest, TheDeviceUsedLastHasTheAim) {
    ASSERT_NO_FATAL_FAILURE(ReachPlay());
    Hold(KeyCode::RightArrow, 0.4f);
    Seconds(0.5f);
    ASSERT_TRUE(Play()->mAimByKeys);
    ASSERT_GT(LineAngle(), 0);

    // A press of the mouse takes the aim: the line points at the pointer, up and to the left.
    const Vec3 launch = *Shooter::LaunchPoint();
    const Vec3 left = Camera::main()->WorldToScreenPoint({launch.x - 1.5f, launch.y + 4, 0});
    Input::InjectPointerDown(left.x, left.y);
    Frames(2);
    EXPECT_FALSE(Play()->mAimByKeys);
    EXPECT_TRUE(Play()->mIsMouseDown);
    EXPECT_LT(LineAngle(), 0);

    // Keys pressed while the mouse is held take it back; the release is then no shot.
    Hold(KeyCode::D, 0.2f);
    EXPECT_TRUE(Play()->mAimByKeys);
    EXPECT_FALSE(Play()->mIsMouseDown);
    EXPECT_GT(LineAngle(), 0);
    Input::InjectPointerUp(left.x, left.y);
    Frames(2);
    EXPECT_FALSE(Play()->mFlyBall);
    EXPECT_TRUE(LineShown()) << "the keys' line stays";

    Key(KeyCode::Space);
    ASSERT_TRUE(Play()->mFlyBall);
    EXPECT_GT(Play()->mFlyBall->mVelocity.x, 0) << "fired along the keys' aim";
}

TEST_F(ControlsTest, ItemKeysPressTheItemButtons) {
    // The items are locked for a new player; in debug mode their buttons work all the same.
    DebugMode::IsDebugMode = true;
    ASSERT_NO_FATAL_FAILURE(ReachPlay());
    ItemMgr* items = ItemMgr::mInstance;
    ASSERT_EQ(items->GetItemCnt(ItemMgr::LaserItemID), 1);
    ASSERT_EQ(items->GetItemCnt(ItemMgr::SpinItemID), 1);
    Key(KeyCode::GamepadY);
    EXPECT_EQ(items->GetItemCnt(ItemMgr::LaserItemID), 0);
    EXPECT_TRUE(Shooter::mInstance->mShootingLineReflection);
    Key(KeyCode::Alpha1);
    EXPECT_EQ(items->GetItemCnt(ItemMgr::SpinItemID), 0);
}

TEST_F(ControlsTest, TheBackKeyClosesTheShopBeforeItOpensTheMenu) {
    ASSERT_NO_FATAL_FAILURE(ReachPlay());
    Play()->OnShopBtn();  // as its button does
    ASSERT_TRUE(ShopMgr::mInstance && ShopMgr::mInstance->IsShown());
    Key(KeyCode::Escape);
    EXPECT_FALSE(ShopMgr::mInstance->IsShown());
    EXPECT_FALSE(Menu()->mSubMenuVisible) << "the same press opened the menu under it";
    Seconds(0.5f);
    Key(KeyCode::GamepadB);
    EXPECT_TRUE(Menu()->mSubMenuVisible);
    EXPECT_FALSE(Play()->mFlyBall);
}
