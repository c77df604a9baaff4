/*
 * Checks game controllers from SDL events up to named buttons and axes. Most tests hand built SDL
 * events to HandleEvent or inject axis values, then run a frame and read Input. Controller buttons
 * act as key codes, and sticks feed the same axes as the keys, which take precedence. The last
 * test goes through SDL's virtual joystick instead, so connecting and disconnecting are covered as
 * well.
 */
#include <SDL.h>

#include "InputFixture.h"
#include "engine/core/Log.h"

using engine::GamepadAxis;
using engine::Input;
using engine::KeyCode;

namespace {

// The event is zeroed first, so the fields not set here, such as the id of the sending controller,
// are 0.
SDL_Event PadButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}

SDL_Event PadAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

}  // namespace

TEST_F(InputTest, ControllerButtonsAreKeysThatNamedButtonsBind) {
    engine::InputSystem::HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A, true));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::GamepadA));
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    EXPECT_EQ(Input::lastDevice(), Input::Device::Gamepad);
    // Both events arrive before the same frame, so the up edge of Submit and the down edge of
    // Cancel are seen together.
    engine::InputSystem::HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A, false));
    engine::InputSystem::HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_B, true));
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Submit"));
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
    EXPECT_EQ(KeyCodeName(KeyCode::GamepadDpadRight), "GamepadDpadRight");
    // The lookup by name ignores case.
    EXPECT_EQ(engine::KeyCodeFromName("gamepadstart"), KeyCode::GamepadStart);
}

TEST_F(InputTest, TheStickDrivesItsAxisPastTheDeadZoneAndKeysWin) {
    struct Case {
        Sint16 raw;
        float horizontal;  // what "Horizontal" reads
    };
    // SDL's range is -32768..32767; a quarter tilt is still rest.
    const Case cases[] = {{0, 0}, {8000, 0}, {32767, 1}, {-32768, -1}, {static_cast<Sint16>(32767 * 0.625f), 0.5f}};
    // Travel beyond the dead zone is stretched to the full range: a raw 0.625 gives (0.625 - 0.25)
    // / 0.75 = 0.5, while 8000 / 32767 is about 0.244 and still rest. One frame is enough per
    // case, as the stick sets the axis without the ramp that keys have.
    for (const Case& c : cases) {
        engine::InputSystem::HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, c.raw));
        Frame();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.horizontal, 0.01f) << c.raw;
    }
    // Up on the stick is up on the screen.
    engine::InputSystem::HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768));
    Frame();
    // SDL reports up as negative, so the sign is turned: -32768 reads as +1.
    EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::LeftY), 1.0f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-4f);

    // A held key takes over from the stick, and the d-pad counts as keys.
    engine::InputSystem::HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    // The stick is fully right and the key points left. Sixty frames give the ramp ample time to
    // reach the key's end of the axis.
    Key(KeyCode::LeftArrow, true);
    Frames(60);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(Input::lastDevice(), Input::Device::Keyboard);
    Key(KeyCode::LeftArrow, false);
    // The stick goes back to rest first; otherwise the 1 expected below could come from it and not
    // from the d-pad.
    engine::InputSystem::HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    engine::InputSystem::HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
    Frames(60);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    // Losing focus lets go of the sticks too.
    Input::InjectFocusLost();
    Frame();
    // LeftY was pushed to full tilt earlier and no event has brought it back, so this 0 comes from
    // the focus loss.
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 0.0f);
}

TEST_F(InputTest, TheLastDeviceUsedIsKnown) {
    // 0.1 lies within the dead zone, so the stick does not take over from the pointer, the device
    // reported at the start. 0.9 does.
    Input::InjectGamepadAxis(GamepadAxis::LeftX, 0.1f);  // a resting stick's noise
    Frame();
    EXPECT_EQ(Input::lastDevice(), Input::Device::Pointer);
    Input::InjectGamepadAxis(GamepadAxis::LeftX, 0.9f);
    Frame();
    EXPECT_EQ(Input::lastDevice(), Input::Device::Gamepad);
    Input::InjectMouseMove(100, 100);
    Frame();
    EXPECT_EQ(Input::lastDevice(), Input::Device::Pointer);
    Tap(KeyCode::Space);
    Frame();
    EXPECT_EQ(Input::lastDevice(), Input::Device::Keyboard);
    Input::InjectPointerDown(10, 10);
    Frame();
    EXPECT_EQ(Input::lastDevice(), Input::Device::Pointer);
    // Bad values from a driver are ignored.
    Input::InjectGamepadAxis(GamepadAxis::RightX, std::numeric_limits<float>::quiet_NaN());
    Input::InjectGamepadAxis(GamepadAxis::Count, 1.0f);
    Frame();
    // A NaN leaves the axis at its old 0. Count names no axis, so writing to it has no effect and
    // reading it gives 0.
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightX), 0.0f);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::Count), 0.0f);
}

// A controller plugged in and pulled out while the game runs, through SDL's own virtual device and
// the events SDL raises for it: it works from its arrival, and once gone nothing of it stays held.
TEST_F(InputTest, AControllerPluggedInWhileRunningWorksAndPulledOutLetsGo) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no controller support: " << SDL_GetError();
    // Leaves the subsystem again on every way out, including the early returns of the skip and the
    // asserts below. SDL counts its inits, so each one needs its quit.
    struct Quit {
        ~Quit() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
    } quit;
    // The order matters: SDL looks at its devices, the events this raises go to the input system,
    // and the frame then makes them readable.
    auto pump = [] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) engine::InputSystem::HandleEvent(e);
        Frame();
    };
    pump();  // whatever was there before
    engine::LogCapture log;
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
    // A device index can shift as devices come and go, while the instance id stays the same for as
    // long as the device is attached.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    pump();
    ASSERT_TRUE(log.Contains("Input:Game controller connected"));
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
    // SDL finds a joystick by instance id only while it is open. The test does not open it itself,
    // so a result shows that the input system did so on the arrival event.
    ASSERT_NE(stick, nullptr) << "opened on its arrival";

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pump();
    EXPECT_TRUE(Input::GetKey(KeyCode::GamepadA));
    EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::LeftX), 1.0f, 1e-3f);

    // Pulled out mid-press.
    SDL_JoystickDetachVirtual(device);
    pump();
    EXPECT_TRUE(log.Contains("Input:Game controller disconnected"));
    EXPECT_FALSE(Input::GetKey(KeyCode::GamepadA));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
    // Half a second, more than the third of a second an axis needs to fall from 1 to 0 at 3 per
    // second.
    Frames(30);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "the aim comes to rest";
}
