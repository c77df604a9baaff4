/*
 * Presses sprite buttons with injected pointer events and checks their look, their collider and
 * the clicks that reach a handler object. Each button sends a named message with a text parameter,
 * and the handler records those parameters in order, so a test can tell which button fired. The
 * input lock and the pointer-over-UI query are static, which is why the fixture resets them around
 * each test. The last test covers a component that moves and scales an object for one screen
 * shape.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisplayFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/audio/SoundCtrl.h"
#include "game/ui/ButtonMessages.h"
#include "game/ui/H.h"
#include "game/ui/SpriteButton.h"
#include "game/ui/UIScaleForScreen.h"

using namespace engine;
using namespace game;

namespace {

struct ClickHandler : public Behaviour {
    std::vector<std::string> got;
    void OnLevelIconClick(const std::string& param) { got.push_back(param); }
};

// Messages are looked up by name, so the handler method has to be registered before a button sends
// one. Initialising a constant does this once per process, ahead of the tests.
const bool kRegistered = [] {
    ButtonMessages::Register<ClickHandler>("OnLevelIconClick", &ClickHandler::OnLevelIconClick);
    return true;
}();

class SpriteButtonTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        SpriteButton::curHotControlState = 0;
        handler = GameObject::Create("LevelScreen")->AddComponent<ClickHandler>();
    }
    void TearDown() override {
        H::SetPointerOverUIQuery({});
        SpriteButton::curHotControlState = 0;
        DisplayTest::TearDown();
    }
    // Builds a button on an object that already has its renderer, with the shared handler as
    // receiver. Callers may still change its fields, as the component starts on a later frame.
    SpriteButton* Button(Vec3 pos, std::string param = "7", Color color = Color::White()) {
        SpriteRenderer* r = SpriteObject("Icon" + param, pos);
        r->SetColor(color);
        auto* b = r->gameObject()->AddComponent<SpriteButton>();
        b->handlerObj = handler->gameObject();
        b->onClickedMsg = "OnLevelIconClick";
        // Moved from only here, because the object name above still needs the text.
        b->msgParam = std::move(param);
        return b;
    }
    static SpriteRenderer* R(SpriteButton* b) { return b->GetComponent<SpriteRenderer>(); }
    static void ExpectColor(Color c, Color want) {
        EXPECT_NEAR(c.r, want.r, 1e-5f);
        EXPECT_NEAR(c.g, want.g, 1e-5f);
        EXPECT_NEAR(c.b, want.b, 1e-5f);
        EXPECT_NEAR(c.a, want.a, 1e-5f);
    }
    ClickHandler* handler = nullptr;
};

}  // namespace

TEST_F(SpriteButtonTest, PressDarkensReleaseOverItClicksWithSound) {
    ASSERT_TRUE(kRegistered);
    SpriteButton* b = Button({0, 0, 0}, "12", {1, 0.5f, 0.25f, 0.8f});
    // 4410 samples at 44100 Hz are 0.1 s of silence, so the clip is still playing when it is
    // checked one frame after the release.
    b->clickSnd = AudioClip::FromPcm("click", std::vector<int16_t>(4410, 0), 1, 44100);
    // The touch collider is made some time after the button starts, and a press cannot hit
    // anything before then.
    Frames(2);
    ASSERT_NE(b->touchCollider(), nullptr);
    auto* click = b->GetComponent<AudioSource>();
    ASSERT_NE(click, nullptr);
    EXPECT_NE(b->GetComponent<SoundCtrl>(), nullptr) << "the click follows the effects switch";

    Vec2 s = ScreenOf({0.3f, -0.3f, 0});
    Input::InjectPointerDown(s.x, s.y);
    Frames(1);
    EXPECT_TRUE(b->bIsDown);
    // Pressing takes 0.15 off red, green and blue and leaves alpha alone: 1, 0.5, 0.25 become
    // 0.85, 0.35, 0.1.
    ExpectColor(R(b)->color(), {0.85f, 0.35f, 0.1f, 0.8f});
    Input::InjectPointerUp(s.x, s.y);
    Frames(1);
    EXPECT_FALSE(b->bIsDown);
    ExpectColor(R(b)->color(), {1, 0.5f, 0.25f, 0.8f});
    EXPECT_EQ(handler->got, std::vector<std::string>{"12"});
    EXPECT_TRUE(click->isPlaying());
}

TEST_F(SpriteButtonTest, ReleaseElsewhereRestoresWithoutClickAndTheNextPressWorks) {
    SpriteButton* b = Button({0, 0, 0});
    // With sprites set for both states a press swaps the picture.
    b->normalSprite = MakeSprite(1, 1, "normal");
    b->downSprite = MakeSprite(1, 1, "down");
    Frames(2);
    Vec2 on = ScreenOf({0, 0, 0}), off = ScreenOf({2, 2, 0});
    Input::InjectPointerDown(on.x, on.y);
    Frames(1);
    EXPECT_EQ(R(b)->sprite()->name(), "down");
    // The release lands away from the button, yet the button must still hear of it to get its
    // normal sprite back.
    Input::InjectPointerUp(off.x, off.y);
    Frames(1);
    EXPECT_EQ(R(b)->sprite()->name(), "normal");
    EXPECT_TRUE(handler->got.empty());

    Input::InjectPointerDown(on.x, on.y);
    Frames(1);
    EXPECT_EQ(R(b)->sprite()->name(), "down") << "a press that ended elsewhere does not block the next one";
    Input::InjectPointerUp(on.x, on.y);
    Frames(1);
    EXPECT_EQ(handler->got.size(), 1u);
}

TEST_F(SpriteButtonTest, InputLockBlocksButtonsOfOtherStates) {
    SpriteButton* plain = Button({-1, 0, 0}, "plain");
    SpriteButton* shop = Button({1, 0, 0}, "shop");
    shop->hotControlState = 10;
    Frames(2);
    SpriteButton::curHotControlState = 10;  // the shop is open
    // Both buttons are tapped under the lock, but only the one whose state matches it reports a
    // click.
    Tap({-1, 0, 0});
    Tap({1, 0, 0});
    EXPECT_EQ(handler->got, std::vector<std::string>{"shop"});
    SpriteButton::curHotControlState = 0;
    Tap({-1, 0, 0});
    EXPECT_EQ(handler->got, (std::vector<std::string>{"shop", "plain"}));
    EXPECT_FALSE(plain->bIsDown);
}

TEST_F(SpriteButtonTest, DisabledButtonsIgnorePressesAndGetTheirColourBack) {
    SpriteButton* early = Button({-1, 0, 0}, "early", {1, 0.8f, 0.6f, 1});
    // The two buttons cover both ways in: a call before the component starts and the bare flag.
    // Either way the start has to remember the original colour before greying it.
    early->SetDisabled(true);  // before it starts, as the level map does
    SpriteButton* late = Button({1, 0, 0}, "late", {0.9f, 0.9f, 0.9f, 1});
    late->isDisabled = true;
    Frames(2);
    ExpectColor(R(early)->color(), {0.5f, 0.5f, 0.5f, 1});
    ExpectColor(R(late)->color(), {0.5f, 0.5f, 0.5f, 1});
    Tap({-1, 0, 0});
    Tap({1, 0, 0});
    EXPECT_TRUE(handler->got.empty());

    late->SetDisabled(true);
    // Disabling a button that is already running uses a darker grey than the 0.5 applied at start.
    // This second greying must not replace the remembered colour, or enabling would bring back a
    // grey.
    ExpectColor(R(late)->color(), {0.4f, 0.4f, 0.4f, 1});
    early->SetDisabled(false);
    late->SetDisabled(false);
    ExpectColor(R(early)->color(), {1, 0.8f, 0.6f, 1});
    ExpectColor(R(late)->color(), {0.9f, 0.9f, 0.9f, 1});
    Tap({-1, 0, 0});
    EXPECT_EQ(handler->got, std::vector<std::string>{"early"});
}

TEST_F(SpriteButtonTest, FrontButtonTakesTheTouchAndUiOrInactiveHandlerStopsIt) {
    Button({0, 0, 0}, "back");
    // The buttons overlap around x = 0.1, and the one with the smaller z is nearer the camera and
    // wins.
    Button({0.2f, 0, -1}, "front");
    Frames(2);
    Tap({0.1f, 0, 0});
    EXPECT_EQ(handler->got, std::vector<std::string>{"front"});

    H::SetPointerOverUIQuery([] { return true; });
    Tap({0.1f, 0, 0});
    // Cleared before the next tap so that the inactive handler is the only thing left to stop it.
    H::SetPointerOverUIQuery({});
    handler->gameObject()->SetActive(false);
    Tap({0.1f, 0, 0});
    EXPECT_EQ(handler->got.size(), 1u);
}

TEST_F(SpriteButtonTest, OffScreenButtonIsUntouchableUntilItBecomesVisible) {
    SpriteButton* b = Button({5, 0, 0});  // right of the 3.2-unit half width
    // The collider does get created for a button out of view, but switched off; from then on it
    // follows the renderer's visibility.
    Frames(1);
    Seconds(0.25f);
    ASSERT_NE(b->touchCollider(), nullptr);
    EXPECT_FALSE(b->touchCollider()->enabled());
    R(b)->SetVisible(true);
    EXPECT_TRUE(b->touchCollider()->enabled());
    R(b)->SetVisible(false);
    EXPECT_FALSE(b->touchCollider()->enabled());

    SpriteButton* slow = Button({0, 0, 0});
    slow->delayCreateCollider = 1.0f;
    Frames(1);
    // Visibility changes while there is no collider to switch. The hide must leave no trace, since
    // the collider that appears after the 1 s delay is enabled and takes the tap.
    R(slow)->SetVisible(true);
    R(slow)->SetVisible(false);
    EXPECT_EQ(slow->touchCollider(), nullptr) << "no collider yet: visibility is ignored";
    Seconds(1.0f);
    ASSERT_NE(slow->touchCollider(), nullptr);
    EXPECT_TRUE(slow->touchCollider()->enabled());
    Tap({0, 0, 0});
    EXPECT_EQ(handler->got.size(), 1u);
}

TEST_F(SpriteButtonTest, MissingRendererIsLoggedAndHarmless) {
    LogCapture cap;
    auto* b = GameObject::Create("bare")->AddComponent<SpriteButton>();
    Frames(1);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "SpriteButton should be with a SpriteRenderer Component"));
    // Nothing is checked after these calls: the test passes if they return without a renderer to
    // work on.
    b->SetDisabled(true);
    b->OnTouchDown();
    b->OnTouchUpAsButton();
}

TEST_F(SpriteButtonTest, UnknownOperationIsLogged) {
    SpriteButton* b = Button({0, 0, 0});
    b->onClickedMsg = "OnNothing";
    Frames(2);
    // Capturing starts just before the tap, so the error is known to come from the click and not
    // from the button's start.
    LogCapture cap;
    Tap({0, 0, 0});
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "SendMessage OnNothing has no receiver on LevelScreen"));
}

TEST_F(DisplayTest, UIScaleForScreenAppliesOnlyOnItsShape) {
    // The target is 1080 x 1920, a ratio of 0.5625. 540 x 960 has the same ratio and 1920 x 1080
    // is the same shape turned on its side, so both apply; 640 x 960 (0.667) and 600 x 960 (0.625)
    // do not.
    struct Case {
        int w, h;
        bool applies;
    } cases[] = {{640, 960, false}, {1080, 1920, true}, {540, 960, true}, {1920, 1080, true}, {600, 960, false}};
    for (const Case& c : cases) {
        // The size has to be in place before the component starts, since it is expected to have
        // acted after one frame.
        Screen::SetSize(c.w, c.h);
        GameObject* go = GameObject::Create("panel");
        go->transform()->SetLocalPosition({1, 2, 3});
        auto* s = go->AddComponent<UIScaleForScreen>();
        s->m_PosDelta = {0.5f, -1, 0};
        s->m_Scale = 0.9f;
        s->m_WhenScreenWidth = 1080;
        s->m_WhenScreenHeight = 1920;
        Frames(1);
        Vec3 p = go->transform()->localPosition();
        EXPECT_FLOAT_EQ(p.x, c.applies ? 1.5f : 1.0f) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(p.y, c.applies ? 1.0f : 2.0f) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, c.applies ? 0.9f : 1.0f) << c.w << "x" << c.h;
        Object::Destroy(go);
    }
}
