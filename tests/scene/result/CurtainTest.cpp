/*
 * Drives the screen curtain and the start-up logos frame by frame on a headless engine and checks
 * what they show and when they call back. Each test starts from a fresh engine with one camera and
 * one idle curtain, then steps time by hand, so moments are exact to about a frame. Callbacks set
 * local flags, which the tests read between steps. The curtain is reached through the static calls
 * of its class, while the tests read its mask colour and set its effect fields directly on the
 * instance.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scene/LogoPlayer.h"
#include "game/scene/ScreenSwitchBlackout.h"
#include <gtest/gtest.h>

namespace {

using game::LogoPlayer;
using game::ScreenSwitchBlackout;

// Default step, and also the tolerance of the timing checks: an event due between two frames is
// seen up to one frame late.
constexpr float kFrame = 1.0f / 60.0f;

engine::Camera* MakeCamera(engine::Vec3 pos) {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(pos);
    return go->AddComponent<engine::Camera>();
}

// Keeps one curtain per test, created after the camera, and offers helpers that read its mask and
// run it to the end of a transition.
class CurtainTest : public ::testing::Test {
protected:
    // The one frame at the end lets the new curtain settle, so a test can check its place and
    // colour before stepping anything itself.
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::Resources::SetRoot(OV_RESOURCE_DIR);
        MakeCamera({0, 0, -10});
        curtain = ScreenSwitchBlackout::Create();
        Step();
    }
    void TearDown() override { engine::Engine::Shutdown(); }

    static void Step(float dt = kFrame) { engine::Engine::Step(dt); }
    float MaskAlpha() const { return curtain->m_BlackMask->color().a; }
    // Idle means exactly white with zero alpha. A mask that had faded out but kept the curtain's
    // tint would fail here, so this checks the colour reset as well as the fade.
    bool Idle() const { return curtain->m_BlackMask->color() == engine::Color{1, 1, 1, 0}; }
    // Runs frames until the transition ends; the time at which `called` became set, if it did.
    std::optional<double> RunTransition(const bool& called, float limit = 3.0f) {
        // `called` is a reference, so a flag set by the callback during a step is seen right after
        // that step. The loop also ends at `limit`, about 180 frames for 3 s, so a stuck
        // transition cannot hang the test; the result stays empty if the flag was never set.
        const double start = engine::Time::Elapsed();
        std::optional<double> at;
        for (int i = 0; i < static_cast<int>(limit / kFrame) && ScreenSwitchBlackout::IsShowing(); ++i) {
            Step();
            if (called && !at) at = engine::Time::Elapsed() - start;
        }
        return at;
    }

    // Not owned. Once its object has been destroyed, tests must ask
    // ScreenSwitchBlackout::mInstance instead.
    ScreenSwitchBlackout* curtain = nullptr;
};

// Follows one 1.5 s transition: 0.4 s darkening, 0.7 s dark, 0.4 s clearing. The callback is
// therefore due at 0.4 + 0.7 = 1.1 s and the end at 1.5 s.
TEST_F(CurtainTest, DarkensCallsBackAtElevenTenthsAndClearsByOneAndAHalf) {
    EXPECT_TRUE(Idle());
    EXPECT_NEAR(curtain->transform()->position().z, -6.0f, 1e-4f) << "4 units in front of the camera";
    bool called = false, second = false;
    const double start = engine::Time::Elapsed();
    ScreenSwitchBlackout::Show(1.5f, [&] { called = true; });
    ScreenSwitchBlackout::Show(1.5f, [&] { second = true; });
    EXPECT_TRUE(ScreenSwitchBlackout::IsShowing());

    int frames = 0;
    // The 1e-4 absorbs rounding in the summed frame times; without it the loop could run a 25th
    // frame where 24 make up 0.4 s.
    for (; engine::Time::Elapsed() - start < 0.4 - 1e-4; ++frames) Step();
    EXPECT_NEAR(MaskAlpha(), 1.0f, 0.05f) << "dark after 0.4 s";
    const engine::Color dark = curtain->m_BlackMask->color();
    EXPECT_NEAR(dark.b, ScreenSwitchBlackout::kCurtainColor.b, 1e-6f);
    while (!called) {
        Step();
        // The frame count carries on from the loop above, so 200 frames, about 3.3 s, bound the
        // whole transition and not each wait.
        ASSERT_LT(++frames, 200);
    }
    EXPECT_NEAR(engine::Time::Elapsed() - start, 1.1, kFrame + 1e-4) << "the callback comes at 1.1 s";
    EXPECT_EQ(MaskAlpha(), 1.0f) << "still dark when called";
    while (ScreenSwitchBlackout::IsShowing()) {
        Step();
        ASSERT_LT(++frames, 200);
    }
    EXPECT_NEAR(engine::Time::Elapsed() - start, 1.5, kFrame + 1e-4);
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(second) << "a second request during a transition is dropped with its callback";

    bool third = false;
    ScreenSwitchBlackout::Show(1.5f, [&] { third = true; });
    RunTransition(third);
    EXPECT_TRUE(third) << "a new transition once the first has ended";
}

// In each case two fades and the dark time add up to the full time: 0.4 + 2.2 + 0.4 = 3.0. From
// 1.2 s up the fade stays at 0.4 s and the dark part takes the rest; at 0.9 s the three parts are
// 0.3 s each.
TEST_F(CurtainTest, TimingOfShortAndLongTransitions) {
    struct Case {
        float time, fading, dark;
    };
    for (const Case& c : {Case{1.5f, 0.4f, 0.7f}, Case{0.9f, 0.3f, 0.3f}, Case{1.2f, 0.4f, 0.4f}, Case{3.0f, 0.4f, 2.2f}}) {
        const ScreenSwitchBlackout::Timing t = ScreenSwitchBlackout::TimingFor(c.time);
        EXPECT_NEAR(t.fading, c.fading, 1e-5f) << c.time;
        EXPECT_NEAR(t.dark, c.dark, 1e-5f) << c.time;
    }
    bool called = false;
    ScreenSwitchBlackout::Show(0.9f, [&] { called = true; });
    std::optional<double> at = RunTransition(called);
    ASSERT_TRUE(at);
    // Fading 0.3 s plus dark 0.3 s puts the callback at 0.6 s.
    EXPECT_NEAR(*at, 0.6, kFrame + 1e-4) << "two thirds of a short transition";
}

TEST_F(CurtainTest, ALongFrameStillCallsBackInTheFrameThatHoldsTheMoment) {
    bool called = false;
    ScreenSwitchBlackout::Show(1.5f, [&] { called = true; });
    Step(1.0f);
    EXPECT_FALSE(called);
    Step(0.5f);
    EXPECT_TRUE(called);
    Step();  // the transition ends on its next frame
    ASSERT_FALSE(ScreenSwitchBlackout::IsShowing());
    bool late = false;
    ScreenSwitchBlackout::Show(1.5f, [&] { late = true; });
    Step(2.0f);  // one frame from 0.5 s past the end
    EXPECT_TRUE(late);
    Step();
    EXPECT_FALSE(ScreenSwitchBlackout::IsShowing());
    EXPECT_TRUE(Idle());
}

// The callback loads a scene while the curtain is dark, as a real screen change does. Curtain and
// effect must outlive the old scene and place themselves by the new camera.
TEST_F(CurtainTest, SurvivesTheSceneLoadItTriggersAndMovesToTheNewCamera) {
    int effects = 0;
    engine::Ptr<engine::GameObject> effect;
    curtain->m_EffectPrefab = [&] {
        ++effects;
        engine::GameObject* go = engine::GameObject::Create("CurtainFx");
        // The handle turns false once the effect object is gone, which the last check relies on.
        effect = go;
        return go;
    };
    curtain->m_EffectDelayTime = 0.2f;
    curtain->m_EffectTime = 1.0f;
    engine::SceneManager::RegisterScene("Next", [] { MakeCamera({5, 2, -20}); });

    bool called = false;
    ScreenSwitchBlackout::Show(1.5f, [&] {
        called = true;
        engine::SceneManager::LoadScene("Next");
    });
    // Half a second lies past the effect's start at 0.2 s and before the callback at 1.1 s, so one
    // effect exists and the old scene is still active.
    RunTransition(called, 0.5f);  // past the effect's moment
    EXPECT_EQ(effects, 1);
    while (!called) Step();
    // The load is requested from inside a frame; one more step lets it finish and the curtain find
    // its new place.
    Step();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Next");
    ASSERT_TRUE(ScreenSwitchBlackout::mInstance);
    EXPECT_TRUE(ScreenSwitchBlackout::IsShowing()) << "the transition goes on in the new scene";
    const engine::Vec3 p = ScreenSwitchBlackout::mInstance->transform()->position();
    EXPECT_NEAR(p.x, 5, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);
    // The new camera stands at z -20: the curtain 4 units in front is at -16, the effect 3 units
    // in front at -17, between camera and curtain.
    EXPECT_NEAR(p.z, -16, 1e-4f);
    ASSERT_TRUE(effect) << "the effect survives the load";
    EXPECT_NEAR(effect->transform()->position().z, -17, 1e-4f) << "and follows the curtain";
    // Runs out the rest. The effect started at 0.2 s with 1 s to live, so it is gone before the
    // transition ends at 1.5 s.
    RunTransition(called);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(effects, 1);
    EXPECT_FALSE(effect) << "gone after its life time";
}

TEST_F(CurtainTest, StopClearsAtOnceAndNeverCallsBack) {
    curtain->m_EffectPrefab = [] { return engine::GameObject::Create("CurtainFx"); };
    curtain->m_EffectDelayTime = 0.0f;
    // Far longer than the test runs, so the effect can only vanish because Stop removed it.
    curtain->m_EffectTime = 10.0f;
    bool called = false;
    ScreenSwitchBlackout::Show(1.5f, [&] { called = true; });
    // At 0.5 s the screen is dark and the callback still pending. The 90 frames after Stop reach 2
    // s, well past the 1.1 s at which it would have come.
    for (int i = 0; i < 30; ++i) Step();
    ASSERT_TRUE(curtain->mEffectObj);
    ScreenSwitchBlackout::Stop();
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(ScreenSwitchBlackout::IsShowing());
    for (int i = 0; i < 90; ++i) Step();
    EXPECT_FALSE(called);
    EXPECT_FALSE(curtain->mEffectObj);
    EXPECT_EQ(engine::GameObject::Find("CurtainFx"), nullptr);
}

TEST_F(CurtainTest, NoCurtainOrNoTime) {
    bool now = false;
    // With no time the callback runs inside Show itself; no frame is stepped before the check.
    ScreenSwitchBlackout::Show(0.0f, [&] { now = true; });
    EXPECT_TRUE(now) << "nothing to wait for";
    EXPECT_FALSE(ScreenSwitchBlackout::IsShowing());

    engine::Object::Destroy(curtain->gameObject());
    // The destruction is given a frame to take effect before the instance pointer is checked.
    Step();
    ASSERT_EQ(ScreenSwitchBlackout::mInstance, nullptr);
    bool called = false;
    // Capture begins before Show, or the warning would be missed. Without a curtain the callback
    // is dropped, not run at once as with zero time.
    engine::LogCapture cap;
    ScreenSwitchBlackout::Show(1.5f, [&] { called = true; });
    ScreenSwitchBlackout::Stop();
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_FALSE(called);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "no curtain"));
}

TEST_F(CurtainTest, LogoTimesFollowTheTimePerLogo) {
    struct Case {
        float time, fade, stay;
    };
    // Two fades and the stay add up to the time per logo, as in 0.5 + 4.0 + 0.5 = 5. The 0.5 s
    // case is the exception: its stay is still 0.5 s, so the logo takes 0.7 s in all.
    for (const Case& c : {Case{1, 0.2f, 0.6f}, Case{5, 0.5f, 4.0f}, Case{2, 0.4f, 1.2f}, Case{0.5f, 0.1f, 0.5f}}) {
        const LogoPlayer::Timing t = LogoPlayer::TimingFor(c.time);
        EXPECT_NEAR(t.fadeTime, c.fade, 1e-5f) << c.time;
        EXPECT_NEAR(t.stayTime, c.stay, 1e-5f) << c.time;
    }
}

TEST_F(CurtainTest, LogosFadeInAndOutOneAfterTheOtherThenHandOver) {
    LogoPlayer* player = LogoPlayer::Create();
    player->m_TimeOfEachLogo = 1.0f;
    ASSERT_EQ(player->m_LogoList.size(), 2u);
    Step();
    engine::SpriteRenderer* first = player->m_LogoList[0].get();
    engine::SpriteRenderer* second = player->m_LogoList[1].get();
    EXPECT_EQ(first->color().a, 0.0f);

    bool done = false;
    const double start = engine::Time::Elapsed();
    LogoPlayer::Play([&] { done = true; });
    float firstPeak = 0, secondWhileFirst = 0;
    // The 4 s limit is twice the expected length, so a player that never finishes fails the
    // assertion below rather than looping for ever.
    while (!done && engine::Time::Elapsed() - start < 4) {
        Step();
        const double t = engine::Time::Elapsed() - start;
        // The window lies inside the first logo's full display, 0.2 to 0.8 s. The check on the
        // second logo stops at 0.9 s, before its turn at 1.0 s, leaving room for lost frames.
        if (t > 0.3 && t < 0.7) firstPeak = std::max(firstPeak, first->color().a);
        if (t < 0.9) secondWhileFirst = std::max(secondWhileFirst, second->color().a);
    }
    ASSERT_TRUE(done);
    // Each logo: 0.2 s in, 0.6 s shown, 0.2 s out; a frame or so is lost at each change of phase.
    EXPECT_NEAR(engine::Time::Elapsed() - start, 2.0, 0.15);
    EXPECT_EQ(firstPeak, 1.0f);
    EXPECT_EQ(secondWhileFirst, 0.0f) << "one logo at a time";
    EXPECT_EQ(first->color().a, 0.0f);
    EXPECT_EQ(second->color().a, 0.0f) << "no faint remnant";

    engine::Object::Destroy(player->gameObject());
    Step();
    engine::LogCapture cap;
    bool never = false;
    // With no player left, the hand-over callback is dropped and a warning logged.
    LogoPlayer::Play([&] { never = true; });
    EXPECT_FALSE(never);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "no logo player"));
}

}  // namespace
