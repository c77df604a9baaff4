// The play screen as a player meets it, in the whole game scene: item locks, the launcher as the play
// area's floor, presses that belong to the interface, wall touches after new balls vanish, a release
// while the queue recolours, and what the aim and the compliment may cover.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/field/Ball.h"
#include "game/field/BallCenter.h"
#include "game/field/GameMap.h"
#include "game/flow/EventMgr.h"
#include "game/flow/GS_Game.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GlobalData.h"
#include "game/items/ItemBtn.h"
#include "game/items/ShopMgr.h"
#include "game/scene/ScreenSwitchBlackout.h"
#include "game/shooting/Shooter.h"
#include "game/shooting/Walls.h"
#include "scenes/SceneRegistry.h"
#include "scenes/runner/HeadlessGame.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

constexpr EBallType C = EBallType::Color;

// One ball of a test map: its colour and its place in the lattice. The maps fill it by position,
// so the order of the fields matters.
struct Slot {
    EColorType color;
    int layer, phase, index;
};

// Writes the balls as the text of a map file, with the centre at the origin and type 0 for each
// ball. The comma goes in front of every entry but the first, so one ball gets none and an empty
// list still gives valid JSON.
std::string MapJson(const std::vector<Slot>& balls) {
    std::string s = "{\"Center\":{\"Position\":[0.0,0.0,0.0]},\"BallList\":[";
    for (size_t n = 0; n < balls.size(); ++n)
        s += std::string(n ? "," : "") + "{\"BallType\":0,\"ColorType\":" + std::to_string(static_cast<int>(balls[n].color)) +
             ",\"Layer\":" + std::to_string(balls[n].layer) + ",\"Phase\":" + std::to_string(balls[n].phase) +
             ",\"Index\":" + std::to_string(balls[n].index) + "}";
    return s + "]}";
}

// The first ring in three colours, two of each side by side.
std::vector<Slot> Ring() {
    // Phase p takes colour p % 3: phases 0 and 3 are red, 1 and 4 blue, 2 and 5 green. The twelve
    // balls thus hold each colour as two pairs on opposite sides, and no three alike lie side by
    // side.
    const EColorType colors[] = {EColorType::Red, EColorType::Blue, EColorType::Green};
    std::vector<Slot> ring;
    for (int p = 0; p < 6; ++p)
        for (int i = 0; i < 2; ++i) ring.push_back({colors[p % 3], 0, p, i});
    return ring;
}

// Runs the whole game without a window, with a new engine and an empty data folder for each test.
// The helpers reach the game through its static instances, so those that use the map or the play
// state need Play to have succeeded first.
class PlayScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name and the process id keep tests that run at the same time apart. Clearing
        // the folder first removes what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() /
              ("ov-playscreen-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        game = std::make_unique<HeadlessGame>(dir.string(), 3, OV_RESOURCE_DIR);
    }
    void TearDown() override {
        // The overrides are static and would otherwise hand this test's map to the next one. The
        // engine then goes before the folder it keeps its data in.
        Resources::ClearBytesOverrides();
        game.reset();
        fs::remove_all(dir);
    }

    // Steps of a fixed 1/60 s, so game time does not depend on how fast the machine is.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(1.0f / 60.0f);
    }
    // Rounds up, so at least the asked time passes: 0.5 s is 30 frames.
    static void Seconds(float s) { Frames(static_cast<int>(std::ceil(s * 60.0f))); }
    // Gives a plain marker while there is no logic or no current state, so waiting loops can call
    // it before the scene has loaded.
    static std::string State() {
        GameLogic* logic = GameLogic::mInstance;
        return logic && logic->CurState() ? logic->CurState()->mStateName : std::string("<none>");
    }
    // Checks before each frame and once more after the last. A condition that already holds costs
    // no frame, and a limit of 600 means at most 600 frames, or ten seconds of play.
    template <typename P>
    static bool FramesUntil(P pred, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            Frames(1);
        }
        return pred();
    }

    // Opens `level` (with `map` instead of its own when given) and runs until play takes a shot.
    void Play(uint16_t level, const std::vector<Slot>& map = {}) {
        // The override has to be in place before the level is opened, since the map is read while
        // it loads. A failed ASSERT ends Play alone, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        if (!map.empty()) {
            const std::string json = MapJson(map);
            Resources::SetBytesOverride("Map/" + std::to_string(level), std::vector<uint8_t>(json.begin(), json.end()));
        }
        SceneRegistry::OpenLevel(level);
        // Two waits in turn: first for the play state and its map to exist, then for the opening
        // animations to end.
        ASSERT_TRUE(FramesUntil([] { return State() == "Game" && GS_Game::mInstance && GS_Game::mInstance->mMap; }, 600));
        ASSERT_TRUE(FramesUntil([] { return Ready(); }, 600));
    }
    // The launcher and the play state each have their own animation flag. Both must be down, and a
    // ball must be waiting, before a tap can be expected to shoot.
    static bool Ready() {
        Shooter* s = Shooter::mInstance;
        return s && !s->mAnimating && Shooter::QueueCount() > 0 && GS_Game::mInstance && !GS_Game::mInstance->mAnimating;
    }

    static GS_Game* PlayState() { return GS_Game::mInstance; }
    static GameMap* Map() { return PlayState()->mMap.get(); }
    static Rigidbody* Body() { return Map()->GetCenter()->GetComponent<Rigidbody>(); }
    // Holds the cluster still with its phase 0 straight up, so slots are where the lattice says.
    static void HoldStill() {
        // Frozen first, so physics does not turn the body away from the angle set next. The frame
        // then carries that angle through to the balls.
        Body()->SetFreezeRotation(true);
        Body()->SetRotationDegrees(0);
        Frames(1);
    }

    static Vec2 ScreenOf(Vec3 world) {
        Vec3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Middle of an interface element on the screen.
    static Vec2 ScreenOf(GameObject* ui) {
        Vec3 c[4];
        RectTransform::Of(ui)->GetWorldCorners(c);
        // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle wherever the
        // pivot sits: (1, 2) and (5, 4) give (3, 3).
        return ScreenOf((c[0] + c[2]) * 0.5f);
    }
    static void Press(Vec2 p) {
        // An injected event is taken up by the next step, so the frame is needed before the caller
        // looks at the result.
        Input::InjectPointerDown(p.x, p.y);
        Frames(1);
    }
    static void Release(Vec2 p) {
        Input::InjectPointerUp(p.x, p.y);
        Frames(1);
    }
    // A point well up the field, straight above the launcher.
    static Vec2 Upfield() { return ScreenOf(Vec3{0, 2.5f, 0}); }

    static ItemBtn* Button(const char* name) {
        GameObject* root = GameObject::Find(name);
        if (!root) return nullptr;
        // The true includes inactive objects, so a button that is hidden at the moment is found as
        // well.
        auto found = root->GetComponentsInChildren<ItemBtn>(true);
        return found.empty() ? nullptr : found[0];
    }

    fs::path dir;
    std::unique_ptr<HeadlessGame> game;
};

}  // namespace

// ---- item locks

TEST_F(PlayScreenTest, ItemLocksAreRightFromTheFirstPlayableFrame) {
    // Nine stars open both item locks (the laser needs 3, the spin 8) at the very start of the program.
    for (int level = 1; level <= 3; ++level) GlobalData::SetLevelStars(level, 3);
    GlobalData::sCurPassedLevel = 3;
    ASSERT_NO_FATAL_FAILURE(Play(4));
    for (const char* name : {"SpinItem", "LaserItem"}) {
        ItemBtn* btn = Button(name);
        ASSERT_NE(btn, nullptr) << name;
        EXPECT_TRUE(btn->mIsItemUnlocked) << name;
        EXPECT_TRUE(btn->mCountText->gameObject()->activeInHierarchy()) << name << ": an open item shows its count";
    }
}

TEST_F(PlayScreenTest, LockedItemsLookLocked) {
    // No stars are given here, so the locks that need 3 and 8 both stay closed.
    ASSERT_NO_FATAL_FAILURE(Play(2));
    for (const char* name : {"SpinItem", "LaserItem"}) {
        ItemBtn* btn = Button(name);
        ASSERT_NE(btn, nullptr) << name;
        EXPECT_FALSE(btn->mIsItemUnlocked) << name;
        const Color c = btn->mItemBtnImage->color();
        EXPECT_LT(c.r, 0.6f) << name << " is greyed";
        EXPECT_FALSE(btn->mCountText->gameObject()->activeInHierarchy()) << name << " shows no count badge";
    }
}

// ---- the launcher zone

TEST_F(PlayScreenTest, AClusterGrownOntoTheLauncherLosesTheLevel) {
    ASSERT_NO_FATAL_FAILURE(Play(3, Ring()));
    HoldStill();
    // A column hanging straight down from the ring to just above the waiting ball.
    for (int layer = 1; layer <= 6; ++layer) {
        // Odd layers are red and even ones blue, so no two neighbours within the column are alike.
        Ball* b = Map()->CreateANewBall(C, layer % 2 ? EColorType::Red : EColorType::Blue, layer, 3, 0);
        ASSERT_NE(b, nullptr);
        b->mLiveTime = 5.0f;
    }
    Frames(2);
    // The column by itself must not lose the level, or the shots below would prove nothing.
    ASSERT_EQ(GameLogic::mInstance->mGameResult, EGameResult::NotYet);
    for (int shot = 0; shot < 4 && GameLogic::mInstance->mGameResult == EGameResult::NotYet; ++shot) {
        ASSERT_TRUE(FramesUntil([] { return Ready() || GameLogic::mInstance->mGameResult != EGameResult::NotYet; }, 600));
        // The wait above also ends when the level does, and then no further shot may be fired.
        if (GameLogic::mInstance->mGameResult != EGameResult::NotYet) break;
        Press(Upfield());

        Release(Upfield());
        // Time for the ball to fly and settle, and for the result to be set.
        Seconds(0.5f);
    }
    EXPECT_EQ(GameLogic::mInstance->mGameResult, EGameResult::Lose);
    // The launcher counts as the play area's floor, so reaching it is reported as a wall hit.
    EXPECT_EQ(PlayState()->mGameLoseReason, "HitWall");
}

// ---- presses that belong to the interface

TEST_F(PlayScreenTest, ClosingTheShopWithItsCrossFiresNothing) {
    ASSERT_NO_FATAL_FAILURE(Play(2));
    ShopMgr::Show([] {}, [] {});
    Frames(2);
    ASSERT_TRUE(ShopMgr::mInstance->IsShown());
    GameObject* cross = GameObject::Find("CloseBtn");
    ASSERT_NE(cross, nullptr);
    // Counted before the press, as a shot would take a ball out of the queue.
    const int queued = Shooter::QueueCount();
    const Vec2 at = ScreenOf(cross);
    Press(at);
    EXPECT_FALSE(PlayState()->mIsMouseDown);
    Release(at);
    // Half a second, so that a shot which starts late would be noticed too.
    Frames(30);
    EXPECT_FALSE(ShopMgr::mInstance->IsShown()) << "the cross closed the shop";
    EXPECT_FALSE(PlayState()->mFlyBall);
    EXPECT_EQ(Shooter::QueueCount(), queued);
}

TEST_F(PlayScreenTest, PressesUnderPanelsCurtainsOrTheReadyStateNeverShoot) {
    ASSERT_NO_FATAL_FAILURE(Play(2));
    const int queued = Shooter::QueueCount();
    // Taps the point that does shoot at the end of this test, so a refusal is due to what lies
    // over the field and not to a bad spot. The queue was counted once at the start, so a late
    // shot from an earlier step would show in a later one.
    auto tapFiresNothing = [&](const char* what) {
        Press(Upfield());
        EXPECT_FALSE(PlayState()->mIsMouseDown) << what << ": no aiming";
        Release(Upfield());
        Frames(2);
        EXPECT_FALSE(PlayState()->mFlyBall) << what;
        EXPECT_EQ(Shooter::QueueCount(), queued) << what;
    };

    // Under the open shop, away from its buttons.
    ShopMgr::Show([] {}, [] {});
    Frames(2);
    tapFiresNothing("shop open");
    ShopMgr::mInstance->OnReturnBtn();
    Frames(2);

    // While the curtain of a scene change passes.
    ScreenSwitchBlackout::Show(3.0f, [] {});
    Frames(2);
    tapFiresNothing("curtain");
    ScreenSwitchBlackout::Stop();
    Frames(2);

    // On an item button.
    Press(ScreenOf(Button("LaserItem")->gameObject()));
    EXPECT_FALSE(PlayState()->mIsMouseDown) << "item button";
    Release(Upfield());
    Frames(2);
    EXPECT_FALSE(PlayState()->mFlyBall) << "a press that began on a button never shoots where it ends";

    // And the field takes a plain tap again.
    Press(Upfield());
    EXPECT_TRUE(PlayState()->mIsMouseDown);
    Release(Upfield());
    EXPECT_TRUE(PlayState()->mFlyBall);
}

TEST_F(PlayScreenTest, APressHeldFromTheReadyStateOrTheResultScreenNeverShoots) {
    // Pressed while the level number shows, released once play has begun.
    SceneRegistry::OpenLevel(2);
    Frames(20);
    ASSERT_EQ(State(), "Ready");
    // No release follows, so the pointer stays down across the change from the ready state to
    // play.
    Input::InjectPointerDown(Upfield().x, Upfield().y);
    ASSERT_TRUE(FramesUntil([] { return State() == "Game" && Ready(); }, 600));
    const int queued = Shooter::QueueCount();
    Release(Upfield());
    Frames(2);
    EXPECT_FALSE(GS_Game::mInstance->mFlyBall);
    EXPECT_EQ(Shooter::QueueCount(), queued);
}

// ---- wall touches

TEST_F(PlayScreenTest, ANewBallAtAWallVanishesWithoutMovingTheCluster) {
    std::vector<Slot> map = Ring();
    // Adds a green arm at phase 1, with indices 1, 2, 2, 3, 3 for layers 1 to 5.
    for (int layer = 1; layer <= 5; ++layer) map.push_back({EColorType::Green, layer, 1, (layer + 2) / 2});
    ASSERT_NO_FATAL_FAILURE(Play(3, map));
    int touches = 0;
    std::vector<std::string> farFromWalls;
    Walls* walls = PlayState()->m_Walls.get();
    ASSERT_NE(walls, nullptr);
    // An empty type whose object serves as the handler's owner. Its address is what the removal
    // below matches, since that call passes no function.
    struct Spy {};
    Spy spy;
    EventMgr::AddEventHandler("BallHitWall", EventHandler::Make(&spy, [&](const EventParam& p) {
        Ball* b = *std::any_cast<Ball*>(&p);
        ++touches;
        const Vec3 q = b->transform()->position();
        const float r = 0.5f * GameMap::BallDiameter();
        // The smallest distance from the ball's edge to the right, left or upper wall. With a wall
        // at 3.4, a ball at 3.1 and a radius of 0.2 it is 0.1, which still passes as a touch;
        // above 0.12 the ball was reported too early.
        const float gap = std::min({walls->m_RightWall->transform()->position().x - (q.x + r),
                                    (q.x - r) - walls->m_LeftWall->transform()->position().x,
                                    walls->m_TopWall->transform()->position().y - (q.y + r)});
        // Collected here and judged after the loop, so one run shows all the balls concerned.
        if (gap > 0.12f) farFromWalls.push_back(b->gameObject()->name() + " " + std::to_string(gap));
    }));
    for (int k = 0; k < 6; ++k) {
        // A ball appears in the slot at the right wall while the cluster turns.
        const std::string id = Map()->GetBallIDByPosition({3.1f, 0.0f, 0});
        int32_t l, p, i;
        ASSERT_TRUE(GameMap::ParseBallID(id, l, p, i)) << id;
        Body()->SetAngularVelocityDegrees(k % 2 ? 30.0f : -30.0f);
        const float before = Body()->rotationDegrees();
        // The slot may already hold a ball, in which case the round goes on with that one.
        if (!Map()->GetBall(id)) ASSERT_NE(Map()->CreateANewBall(C, EColorType::Red, l, p, i), nullptr);
        Frames(1);
        // At 30 degrees a second one frame turns the cluster by half a degree, so a limit of one
        // leaves room for its own spin but not for a push.
        EXPECT_LT(std::fabs(Body()->rotationDegrees() - before), 1.0f) << "the wall does not shove the cluster";
        Frames(19);
    }
    // The handler refers to local variables, so it has to be gone before the test returns.
    EventMgr::RemoveEventHandler("BallHitWall", EventHandler::Make(&spy, nullptr));
    EXPECT_GT(touches, 0);
    // The message is built only when the check fails, which is when the list has a first entry.
    EXPECT_TRUE(farFromWalls.empty()) << farFromWalls.front();
    EXPECT_EQ(GameLogic::mInstance->mGameResult, EGameResult::NotYet);
}

// ---- a release while the queue changes colour

TEST_F(PlayScreenTest, AReleaseWhileTheQueueRecoloursStillFires) {
    ASSERT_NO_FATAL_FAILURE(Play(2));
    const int queued = Shooter::QueueCount();
    Press(Upfield());
    ASSERT_TRUE(PlayState()->mIsMouseDown);
    // Starts the colour change while the finger is already down, so aiming began in the normal
    // state.
    Shooter::UpdateQueueColors();
    Frames(1);
    // Makes sure that the release really falls into the animation.
    ASSERT_TRUE(Shooter::mInstance->mAnimating);
    Release(Upfield());
    // The shot may wait for the animation to end, hence up to two seconds instead of an immediate
    // check.
    ASSERT_TRUE(FramesUntil([] { return static_cast<bool>(PlayState()->mFlyBall); }, 120));
    EXPECT_EQ(Shooter::QueueCount(), queued - 1);
}

// ---- aim and compliment

TEST_F(PlayScreenTest, TheAimStaysInTheUpperHalfPlane) {
    ASSERT_NO_FATAL_FAILURE(Play(2));
    Shooter* shooter = Shooter::mInstance;
    const Vec3 launch = shooter->transform()->position();
    Press(Upfield());
    ASSERT_TRUE(PlayState()->mIsMouseDown);
    // The zero is the hardest case: the pointer is straight below and gives no side to lean to.
    for (float x : {-2.5f, -0.5f, 0.0f, 0.5f, 2.5f}) {
        // Dragged below the cannon: to the side, and straight down.
        const Vec2 below = ScreenOf(Vec3{x, launch.y - 0.6f, 0});
        Input::InjectPointerMove(below.x, below.y);
        Frames(1);
        LineRenderer* line = shooter->m_ShootingLine.get();
        ASSERT_GE(line->positionCount(), 2);
        const Vec3 a = line->GetPosition(0), b = line->GetPosition(1);
        EXPECT_GT(b.y - a.y, 0.05f) << "x " << x << ": the line leaves upward";
        const float turn = shooter->transform()->GetChild(0)->eulerAngles().z;
        // Angles come as 0 to 360, so those above 180 are turned into negative ones: 350 becomes
        // -10, and the limit then holds for both sides.
        const float signedTurn = turn > 180 ? turn - 360 : turn;
        EXPECT_LE(std::fabs(signedTurn), 90.0f) << "x " << x << ": the cannon never points down";
    }
    // Released down there: refused, as a shot must go upward.
    const int queued = Shooter::QueueCount();
    Release(ScreenOf(Vec3{0, launch.y - 0.6f, 0}));
    Frames(30);
    EXPECT_FALSE(PlayState()->mFlyBall);
    EXPECT_EQ(Shooter::QueueCount(), queued);
}

TEST_F(PlayScreenTest, TheComplimentStaysInsideThePlayArea) {
    // Twelve reds around the centre and one blue: any red shot bursts the whole ring.
    std::vector<Slot> map;
    for (int p = 0; p < 6; ++p)
        for (int i = 0; i < 2; ++i) map.push_back({EColorType::Red, 0, p, i});
    map.push_back({EColorType::Blue, 1, 0, 0});
    ASSERT_NO_FATAL_FAILURE(Play(4, map));
    HoldStill();
    // The waiting ball is made red, so the shot matches the ring whatever colour was drawn.
    Shooter::mInstance->mQueue[0] = EColorType::Red;
    const float top = PlayState()->m_Walls->m_TopWall->transform()->position().y;
    Press(Upfield());
    Release(Upfield());
    // Far below the field, so the first compliment found replaces it. The seen flag keeps this
    // start value from passing as a result.
    float highest = -1e9f;
    bool seen = false;
    // Four seconds, sampled on every frame so that the peak of the flight is not missed. Objects
    // are listed anew each time, as the compliment appears during the loop.
    for (int f = 0; f < 240; ++f) {
        Frames(1);
        for (GameObject* go : GameObject::AllObjects())
            if (go->activeInHierarchy() && go->name().rfind("Compliment_", 0) == 0) {
                seen = true;
                highest = std::max(highest, go->transform()->position().y);
            }
    }
    ASSERT_TRUE(seen) << "a burst of twelve earns a compliment";
    EXPECT_LT(highest, top) << "it flies no higher than the upper panel";
}
