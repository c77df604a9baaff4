/*
 * Checks how queued touches and SDL events turn into the state that Input reports. Each test
 * injects events, runs a frame so that they take effect, and then reads touches, pointer, mouse or
 * text; the assertions therefore depend on which events share a frame. The SDL tests enter one
 * layer higher, through InputSystem::HandleEvent, where top-down window coordinates become
 * bottom-up screen coordinates. Window events are the exception: their effects are read right
 * after HandleEvent, without a frame.
 */
#include <SDL.h>

#include "InputFixture.h"
#include "engine/core/Log.h"

using namespace engine;

TEST_F(InputTest, TouchPhasesOverFrames) {
    Input::InjectTouch(1001, TouchPhase::Began, 100, 200);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.position, Vec2(100, 200));

    // The two moves merge into one delta, measured from the previous frame's position: (130, 210)
    // - (100, 200) = (30, 10). Measuring from the move before would give (20, 5).
    Input::InjectTouch(1001, TouchPhase::Moved, 110, 205);
    Input::InjectTouch(1001, TouchPhase::Moved, 130, 210);
    Frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, Vec2(30, 10));

    // A frame without events for a held finger must clear the old delta, or the finger would seem
    // to keep moving.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

    // The ended touch stays readable for one frame, with its final position, and leaves the list
    // on the frame after.
    Input::InjectTouch(1001, TouchPhase::Ended, 140, 210);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(140, 210));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Began and Ended arrive together, but a touch has one phase per frame, so the end is held back
// until the next frame. Code that polls once per frame thus still sees both the press and the
// release.
TEST_F(InputTest, ATapWithinOneFrameBeginsThenEnds) {
    Input::InjectTouch(7, TouchPhase::Began, 10, 10);
    Input::InjectTouch(7, TouchPhase::Moved, 12, 10);
    Input::InjectTouch(7, TouchPhase::Ended, 15, 10);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_FALSE(Input::PointerUp());
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(15, 10));
    EXPECT_TRUE(Input::PointerUp());
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingerIdsAreSmallAndReused) {
    Input::InjectTouch(900, TouchPhase::Began, 0, 0);
    Input::InjectTouch(901, TouchPhase::Began, 0, 0);
    Input::InjectTouch(902, TouchPhase::Began, 0, 0);
    Frame();
    Input::InjectTouch(901, TouchPhase::Canceled, 0, 0);
    Frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    // The cancelled touch is still listed in the frame before this one. This extra frame drops it
    // and frees its number 1 before the next finger begins.
    Frame();
    Input::InjectTouch(903, TouchPhase::Began, 0, 0);
    Frame();
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // The index follows the order of arrival, not the finger number: 900, 902 and 903 sit at 0, 1
    // and 2 but carry the numbers 0, 2 and 1.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 1);  // the freed number
}

TEST_F(InputTest, ThePointerIsTheFirstFingerUntilItLifts) {
    Input::InjectTouch(1, TouchPhase::Began, 100, 100);
    Frame();
    Input::InjectTouch(2, TouchPhase::Began, 300, 300);
    Frame();
    EXPECT_FALSE(Input::PointerDown());  // a second finger is no new press
    EXPECT_EQ(Input::PointerPosition(), Vec2(100, 100));
    Input::InjectTouch(1, TouchPhase::Ended, 110, 100);
    Frame();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_EQ(Input::PointerPosition(), Vec2(110, 100));
    Frame();
    // The remaining finger does not take over; the pointer is idle until a new first finger.
    EXPECT_FALSE(Input::PointerHeld());
    // Finger 2 never was the pointer, so its lift must not be reported as a pointer release.
    Input::InjectTouch(2, TouchPhase::Ended, 300, 300);
    Frame();
    EXPECT_FALSE(Input::PointerUp());
    Input::InjectTouch(3, TouchPhase::Began, 50, 60);
    Frame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition(), Vec2(50, 60));
}

TEST_F(InputTest, BadTouchInputIsContained) {
    LogCapture cap;
    // A bad index yields a placeholder touch with finger number -1 and an error in the log, not a
    // crash.
    Touch none = Input::GetTouch(0);
    EXPECT_EQ(none.fingerId, -1);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Input:GetTouch index 0 out of range"));

    Input::InjectTouch(5, TouchPhase::Moved, 1, 1);  // never began
    Input::InjectTouch(5, TouchPhase::Ended, 1, 1);
    // A position that is not a number is refused at the start, so the finger is never listed.
    Input::InjectTouch(6, TouchPhase::Began, NAN, 1);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // The ids are all different, so the surplus is turned away by the limit and not merged as
    // repeats.
    for (int f = 0; f < 3 * Input::kMaxTouches; ++f) Input::InjectTouch(f, TouchPhase::Began, 1, 1);
    Frame();
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
}

// --- SDL events -------------------------------------------------------------------------------

TEST_F(InputTest, SdlMouseAndFingerCoordinatesAreFlipped) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 100;  // from the top
    InputSystem::HandleEvent(e);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The y axis is flipped against the screen height: 960 - 100 = 860.
    EXPECT_EQ(Input::mousePosition(), Vec3(10, 860, 0));

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 42;
    // SDL gives finger positions as fractions of the window: x is 0.25 * 640 = 160, y is 960 -
    // 0.25 * 960 = 720.
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.25f;
    InputSystem::HandleEvent(f);
    // Mouse events that SDL makes up from touches are not a second pointer.
    SDL_Event fake{};
    fake.type = SDL_MOUSEMOTION;
    fake.motion.which = SDL_TOUCH_MOUSEID;
    fake.motion.x = 500;
    InputSystem::HandleEvent(fake);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(160, 720));
    EXPECT_EQ(Input::mousePosition(), Vec3(10, 860, 0));

    // A window half the screen's size in window units (a high-density display).
    EXPECT_EQ(InputSystem::WindowToScreen(10, 100, 320, 480), Vec2(20, 760));
}

TEST_F(InputTest, SdlKeysAndText) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_LCTRL;
    InputSystem::HandleEvent(e);
    e.key.keysym.sym = SDLK_s;
    InputSystem::HandleEvent(e);
    // A key without a mapping must pass through without disturbing the two keys already held.
    e.key.keysym.sym = SDLK_UNKNOWN;
    InputSystem::HandleEvent(e);
    SDL_Event t{};
    // Typed text comes from its own event. The S key-down above adds nothing to inputString, or
    // the result would be "ss".
    t.type = SDL_TEXTINPUT;
    std::snprintf(t.text.text, sizeof t.text.text, "%s", "s");
    InputSystem::HandleEvent(t);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Save"));
    EXPECT_EQ(Input::inputString(), "s");
}

TEST_F(InputTest, WindowCloseQuitsAndResizeIsAnnounced) {
    int w = 0, h = 0;
    int id = InputSystem::AddResizeListener([&](int width, int height) {
        w = width;
        h = height;
    });
    // This listener's exception is caught and logged, so HandleEvent still returns normally and
    // the new size stands.
    InputSystem::AddResizeListener([](int, int) { throw std::runtime_error("listener failed"); });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 480;
    e.window.data2 = 720;
    LogCapture cap;
    InputSystem::HandleEvent(e);
    EXPECT_EQ(Screen::width(), 480);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 720);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "listener failed"));

    // The listener holds references to the locals w and h, so it must not outlive this test body.
    InputSystem::RemoveResizeListener(id);
    e.window.data1 = 0;  // nonsense sizes are ignored
    InputSystem::HandleEvent(e);
    EXPECT_EQ(Screen::width(), 480);

    EXPECT_FALSE(Engine::IsQuitting());
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    InputSystem::HandleEvent(e);
    EXPECT_TRUE(Engine::IsQuitting());
}
