/*
 * Exercises the virtual buttons and axes that InputMgr layers over the platform input, on a
 * headless engine stepped at 60 frames a second. Tests press through the manager's setters or
 * inject platform keys, step some frames, then read back through the static getters or the
 * manager's own fields. The number of frames stepped is part of each expectation: press and
 * release events age by frame updates, while axis values move by frame time. The fixture registers
 * a single axis, Horizontal, so another axis name shows the fallback to the platform.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "game/shooting/InputMgr.h"

namespace {

using game::EDirKey;
using game::InputMgr;

constexpr float kFrame = 1.0f / 60.0f;

class InputMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::InputSystem::Init(false);
        // Input state is static and outlives a test, so keys injected by an earlier one would
        // still be held without this reset.
        engine::Input::Reset();
        engine::InputBindings::ResetToDefaults();
        mgr = engine::GameObject::Create("Input")->AddComponent<InputMgr>();
        game::AxisInfo h;
        h.mAxisName = "Horizontal";
        h.mPositiveKey = EDirKey::Right;
        h.mNagativeKey = EDirKey::Left;
        mgr->axis.push_back(h);
        Frames(1);
    }
    void TearDown() override {
        engine::Engine::Shutdown();
        engine::Input::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(kFrame);
    }
    float Value() const { return mgr->axis[0].mValue; }

    InputMgr* mgr = nullptr;
};

// A virtual press reads as "down" until the second frame update after it was set; the held state
// lasts until the release, which then reads as "up" the same way.
TEST_F(InputMgrTest, VirtualPressAndReleaseEvents) {
    mgr->SetButtonDown("Jump");
    EXPECT_TRUE(InputMgr::GetButton("Jump"));
    EXPECT_TRUE(InputMgr::GetButtonDown("Jump"));
    Frames(1);
    EXPECT_TRUE(InputMgr::GetButtonDown("Jump"));
    Frames(1);
    EXPECT_FALSE(InputMgr::GetButtonDown("Jump"));
    EXPECT_TRUE(InputMgr::GetButton("Jump"));
    // Two updates after the press the event has expired, but the entry stays in the dictionary
    // because the button is still held.
    EXPECT_EQ(mgr->mHoldKeyDic["Jump"].mUpdateCount, 2);

    mgr->SetButtonUp("Jump");
    EXPECT_FALSE(InputMgr::GetButton("Jump"));
    EXPECT_TRUE(InputMgr::GetButtonUp("Jump"));
    Frames(1);
    EXPECT_TRUE(InputMgr::GetButtonUp("Jump"));
    Frames(1);
    EXPECT_FALSE(InputMgr::GetButtonUp("Jump"));
}

// The second press comes one update after the first. If the count did not restart, the next frame
// would be the second update and the event would already be gone.
TEST_F(InputMgrTest, PressSetAgainStartsOver) {
    mgr->SetButtonDown("Fire");
    Frames(1);
    mgr->SetButtonDown("Fire");
    Frames(1);
    EXPECT_TRUE(InputMgr::GetButtonDown("Fire"));
    Frames(1);
    EXPECT_FALSE(InputMgr::GetButtonDown("Fire"));
}

TEST_F(InputMgrTest, ReleaseWithoutPressOnlyRaisesTheEvent) {
    mgr->SetButtonUp("Ghost");
    EXPECT_TRUE(InputMgr::GetButtonUp("Ghost"));
    EXPECT_FALSE(InputMgr::GetButton("Ghost"));
    // The lookup uses count() because operator[] would insert the very entry whose absence is
    // checked.
    EXPECT_FALSE(mgr->mHoldKeyDic.count("Ghost"));
}

TEST_F(InputMgrTest, PlatformButtonsAnswerWhenNothingVirtualIsHeld) {
    engine::Input::InjectKey(engine::KeyCode::Return, true);
    Frames(1);
    EXPECT_TRUE(InputMgr::GetButton("Submit"));
    EXPECT_TRUE(InputMgr::GetButtonDown("Submit"));
    engine::Input::InjectKey(engine::KeyCode::Return, false);
    Frames(1);
    EXPECT_TRUE(InputMgr::GetButtonUp("Submit"));
    EXPECT_FALSE(InputMgr::GetButton("Submit"));
}

// With the default sensitivity and recovery of 2 per second an axis takes 0.5 s to reach 1 and
// 0.5 s to settle back; the positive key wins when both are held.
TEST_F(InputMgrTest, DirectionKeysRampTheAxis) {
    mgr->SetDirButtonDown_Right();
    // 15 frames are 0.25 s, and 0.25 s at 2 per second gives 0.5.
    Frames(15);
    EXPECT_NEAR(Value(), 0.5f, 1e-4);
    Frames(15);
    EXPECT_NEAR(Value(), 1.0f, 1e-4);
    Frames(10);
    EXPECT_FLOAT_EQ(Value(), 1.0f);
    EXPECT_FLOAT_EQ(InputMgr::GetAxis("Horizontal"), 1.0f);

    mgr->SetDirButtonUp_Right();
    Frames(15);
    EXPECT_NEAR(Value(), 0.5f, 1e-4);
    // 15 frames cover the remaining 0.5; the sixteenth leaves room for rounding in the summed
    // steps, as the value must now be 0.
    Frames(16);
    EXPECT_FLOAT_EQ(Value(), 0.0f);

    mgr->SetDirButtonDown_Left();
    // 45 frames are 0.75 s, which would reach -1.5 if the axis were not limited to -1.
    Frames(45);
    EXPECT_FLOAT_EQ(Value(), -1.0f);
    mgr->SetDirButtonDown_Right();
    Frames(30);
    EXPECT_NEAR(Value(), 0.0f, 1e-4);  // right held too: it climbs back
    Frames(30);
    EXPECT_NEAR(Value(), 1.0f, 1e-4);
    mgr->SetDirButtonUp_Right();
    mgr->SetDirButtonUp_Left();
    Frames(31);
    EXPECT_FLOAT_EQ(Value(), 0.0f);
}

TEST_F(InputMgrTest, AxisAtZeroOrUnknownFallsBackToThePlatform) {
    engine::Input::InjectKey(engine::KeyCode::LeftArrow, true);
    Frames(20);
    const float platform = engine::Input::GetAxis("Horizontal");
    // A platform value of 0 would make the comparison below pass without showing any fallback.
    ASSERT_LT(platform, 0);
    EXPECT_FLOAT_EQ(InputMgr::GetAxis("Horizontal"), platform);

    engine::LogCapture cap;
    EXPECT_FLOAT_EQ(InputMgr::GetAxis("Vertical"), engine::Input::GetAxis("Vertical"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "No axis named : Vertical"));
}

TEST_F(InputMgrTest, WithoutAManagerEverythingIsIdle) {
    // The button is held when the manager goes, so the checks below also show that its held state
    // goes with it.
    mgr->SetButtonDown("Jump");
    engine::Object::Destroy(mgr->gameObject());
    Frames(1);
    EXPECT_EQ(InputMgr::mInstance, nullptr);
    EXPECT_FALSE(InputMgr::GetButton("Jump"));
    EXPECT_FALSE(InputMgr::GetButtonDown("Jump"));
    EXPECT_FALSE(InputMgr::GetButtonUp("Jump"));
    EXPECT_FLOAT_EQ(InputMgr::GetAxis("Horizontal"), 0);
}

}  // namespace
