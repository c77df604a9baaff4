/*
 * Turns SDL events into InputEvents in screen pixels and runs the engine's input phase. Init
 * registers Frame as a hook; each Frame drains the SDL queue through HandleEvent, which queues
 * input events, and then lets Input::ProcessFrame apply them. Quit and window size changes take
 * effect at once instead of being queued. The state behind S() holds the open controllers, the
 * resize listeners and the presses that began outside the game's picture, and it lasts until
 * Shutdown clears it.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputTape.h"

namespace engine {
namespace {

struct Listener {
    int id;
    InputSystem::ResizeListener fn;
};

struct State {
    bool initialized = false;
    // Decides whether Frame reads SDL's queue at all; without a window only injected input
    // arrives.
    bool hasWindow = false;
    bool controllers = false;  // the game-controller subsystem is up
    // Each handle here was opened by OpenController and must be closed exactly once, by
    // CloseController or by Shutdown.
    std::vector<SDL_GameController*> pads;
    int frameHook = 0;
    int shutdownHook = 0;
    // Shutdown leaves this counter alone, so an id kept from before a restart cannot remove a
    // newer listener.
    int nextListenerId = 1;
    std::vector<Listener> listeners;
    // Presses that began in the letterbox bars: they belong to no part of the game, nor do their releases.
    std::vector<KeyCode> barButtons;
    // A finger's id stays here from its touch in the bars until it lifts, and its events are
    // dropped for that whole time.
    std::vector<int64_t> barFingers;
};

State& S() {
    static State state;
    return state;
}

// Works from SDL's keycode, which follows the keyboard layout, not from the physical key position.
// The ranges rely on both enums being consecutive: SDLK_KP_5 is 4 past SDLK_KP_1 and so becomes
// Keypad1 + 4. Unmapped keys give None, which HandleEvent drops.
KeyCode FromSdlKey(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so it cannot join this range and has its own case below.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sym - SDLK_KP_1));
    switch (sym) {
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDLK_BACKSLASH: return KeyCode::Backslash;
        case SDLK_SEMICOLON: return KeyCode::Semicolon;
        case SDLK_QUOTE: return KeyCode::Quote;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LGUI: return KeyCode::LeftSuper;
        case SDLK_RGUI: return KeyCode::RightSuper;
        default: return KeyCode::None;
    }
}

// Mapped by name because the numbering differs: SDL counts middle before right, while here Mouse1
// is right and Mouse2 is middle.
KeyCode FromSdlMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
        case SDL_BUTTON_X1: return KeyCode::Mouse3;
        case SDL_BUTTON_X2: return KeyCode::Mouse4;
        default: return KeyCode::None;
    }
}

KeyCode FromSdlControllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::GamepadA;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::GamepadB;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::GamepadX;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::GamepadY;
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::GamepadBack;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::GamepadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::GamepadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::GamepadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::GamepadDpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::GamepadDpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::GamepadDpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::GamepadDpadRight;
        default: return KeyCode::None;
    }
}

// SDL's axis reading in our terms: sticks -1..1 with up positive, triggers 0..1.
bool FromSdlControllerAxis(Uint8 axis, Sint16 raw, GamepadAxis& out, float& value) {
    // The raw range is lopsided, -32768 to 32767, so the lowest reading would come out just under
    // -1 without the clamp. A raw 16384 gives about 0.5.
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = GamepadAxis::LeftX; value = v; return true;
        // SDL's stick Y grows downwards, so the sign is turned to make up positive.
        case SDL_CONTROLLER_AXIS_LEFTY: out = GamepadAxis::LeftY; value = -v; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = GamepadAxis::RightX; value = v; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = GamepadAxis::RightY; value = -v; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = GamepadAxis::TriggerLeft; value = std::max(0.0f, v); return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = GamepadAxis::TriggerRight; value = std::max(0.0f, v); return true;
        // Leaves out and value unwritten, so a caller may read them only after a true result.
        default: return false;
    }
}

// Controllers come and go while the game runs; SDL announces the ones present at start the same way.
void OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        S().pads.push_back(pad);
        // SDL may return null for the name, and appending a null pointer to a std::string is
        // undefined.
        const char* name = SDL_GameControllerName(pad);
        Log::Info(std::string("Input:Game controller connected: ") + (name ? name : "unnamed"));
    }
}

// Looks the pad up by instance id, since a device index is only meaningful while the device is
// attached. An id that was never opened changes nothing.
void CloseController(SDL_JoystickID instance) {
    auto& pads = S().pads;
    for (auto it = pads.begin(); it != pads.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != instance) continue;
        SDL_GameControllerClose(*it);
        // The erase invalidates the iterator, so the function has to return instead of continuing
        // the loop.
        pads.erase(it);
        Log::Info("Input:Game controller disconnected");
        // Whatever it held is let go.
        for (int k = static_cast<int>(KeyCode::GamepadA); k < kKeyCodeCount; ++k) Input::InjectKey(static_cast<KeyCode>(k), false);
        // No further motion events come from a pad that is gone, so the axes have to be brought
        // back to rest here. Like the releases above, these are queued and applied in the next
        // input phase.
        for (int a = 0; a < kGamepadAxisCount; ++a) Input::InjectGamepadAxis(static_cast<GamepadAxis>(a), 0);
        return;
    }
}

// The window's size in window units; the output's when the window is unknown (no video, tests).
void WindowSize(Uint32 windowId, int& w, int& h) {
    // The output size is filled in first, so each early way out leaves a usable size, and one that
    // makes WindowToScreen scale by 1.
    w = Screen::outputWidth();
    h = Screen::outputHeight();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        // A window can report no area; the output size then stands, which also keeps zero out of
        // the later division.
        if (ww > 0 && wh > 0) {
            w = ww;
            h = wh;
        }
    }
}

Vec2 MousePosition(Uint32 windowId, Sint32 x, Sint32 y) {
    int w, h;
    WindowSize(windowId, w, h);
    return InputSystem::WindowToScreen(static_cast<float>(x), static_cast<float>(y), w, h);
}

void NotifyResize(int w, int h) {
    // Because the loop runs over a copy, a listener added during the round first hears of the next
    // resize, and one removed during it may still be called from the copy.
    auto listeners = S().listeners;  // a listener may add or remove listeners
    for (auto& l : listeners) World::Guard("ResizeListener", [&] { l.fn(w, h); });
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE: Engine::Quit(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int w = e.data1, h = e.data2;
            // The event gives the size in window units, but Screen needs pixels. On a display with
            // two pixels per unit, an 800x600 window is 1600x1200. If the window cannot be found,
            // the event's own numbers are used.
            if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
                if (SDL_Window* window = SDL_GetWindowFromID(e.windowID)) SDL_GetWindowSizeInPixels(window, &w, &h);
            // An empty size is ignored, so Screen keeps its last usable one.
            if (w <= 0 || h <= 0) break;
            // Screen is updated before the listeners run, so they can already read the new size
            // from it.
            Screen::SetSize(w, h);
            NotifyResize(w, h);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST: Input::InjectFocusLost(); break;
        default: break;
    }
}

}  // namespace

// A repeated call updates hasWindow and nothing else, so the hooks are not registered twice.
void InputSystem::Init(bool hasWindow) {
    auto& s = S();
    s.hasWindow = hasWindow;
    if (s.initialized) return;
    s.initialized = true;
    s.frameHook = Engine::AddHook(Engine::Phase::Input, 0, [] { Frame(); });
    // Failing to start controller support is only logged, and keyboard, mouse and touch carry on.
    // The flag records success, so that Shutdown quits the subsystem only if it was started here.
    if (hasWindow && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        s.controllers = true;
    else if (hasWindow)
        Log::Warning(std::string("Input:No game controller support: ") + SDL_GetError());
    s.shutdownHook = Engine::AddHook(Engine::Phase::Shutdown, 0, [] { Shutdown(); });
}

// Runs from the engine's shutdown phase or by a direct call. Calling it again does no harm: the
// flags are down and the lists are empty by then. Resize listeners are dropped too and must be
// added again after a new Init.
void InputSystem::Shutdown() {
    auto& s = S();
    if (s.initialized) {
        Engine::RemoveHook(s.frameHook);
        Engine::RemoveHook(s.shutdownHook);
    }
    // The handles are closed while the subsystem is still running, because quitting it first would
    // leave them dangling.
    for (SDL_GameController* pad : s.pads) SDL_GameControllerClose(pad);
    s.pads.clear();
    if (s.controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.controllers = false;
    s.initialized = false;
    s.hasWindow = false;
    s.listeners.clear();
    s.barButtons.clear();
    s.barFingers.clear();
    Input::Reset();
}

bool InputSystem::IsInitialized() { return S().initialized; }

// Ids start at 1, so a caller can use 0 to mean that it has no listener.
int InputSystem::AddResizeListener(ResizeListener listener) {
    auto& s = S();
    int id = s.nextListenerId++;
    s.listeners.push_back({id, std::move(listener)});
    return id;
}

void InputSystem::RemoveResizeListener(int id) {
    std::erase_if(S().listeners, [id](const Listener& l) { return l.id == id; });
}

// With an 800x600 window and a 1600x1200 output, the point (400, 150) is scaled by 2 to (800,
// 300), and OutputToScreen then maps it into the game's picture.
Vec2 InputSystem::WindowToScreen(float x, float y, int windowWidth, int windowHeight) {
    // Without a window size there is nothing to divide by, so the point is taken to be in output
    // pixels already.
    if (windowWidth <= 0 || windowHeight <= 0) return Screen::OutputToScreen({x, y});
    // Window units to output pixels (they differ on high-density displays), then into the frame.
    const float sx = static_cast<float>(Screen::outputWidth()) / static_cast<float>(windowWidth);
    const float sy = static_cast<float>(Screen::outputHeight()) / static_cast<float>(windowHeight);
    return Screen::OutputToScreen({x * sx, y * sy});
}

// The range is half open: at a width of 1280, x = 1279.5 is inside and x = 1280 is outside.
// HandleEvent uses this to tell a press on the picture from one in the bars.
bool InputSystem::InFrame(Vec2 screen) {
    return screen.x >= 0 && screen.y >= 0 && screen.x < static_cast<float>(Screen::width()) &&
           screen.y < static_cast<float>(Screen::height());
}

// Events are translated in the order they arrive. A resize changes Screen immediately, so mouse
// and finger events after it in the same batch are converted with the new size.
void InputSystem::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: Engine::Quit(); break;
        case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key = FromSdlKey(event.key.keysym.sym);
            if (key == KeyCode::None) break;
            InputEvent e;
            e.type = InputEvent::Type::Key;
            e.key = key;
            e.down = event.type == SDL_KEYDOWN;
            e.repeat = event.key.repeat != 0;
            Input::Enqueue(std::move(e));
            break;
        }
        case SDL_TEXTINPUT: {
            InputEvent e;
            e.type = InputEvent::Type::Text;
            // The text sits in a fixed-size array, so the length is bounded by that array even if
            // no terminator is found.
            e.text.assign(event.text.text, strnlen(event.text.text, sizeof event.text.text));
            Input::Enqueue(std::move(e));
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            InputEvent e;
            e.type = InputEvent::Type::MouseMove;
            e.position = MousePosition(event.motion.windowID, event.motion.x, event.motion.y);
            Input::Enqueue(std::move(e));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            KeyCode key = FromSdlMouseButton(event.button.button);
            if (key == KeyCode::None) break;
            InputEvent e;
            e.type = InputEvent::Type::Key;
            e.key = key;
            e.down = event.type == SDL_MOUSEBUTTONDOWN;
            e.hasPosition = true;
            e.position = MousePosition(event.button.windowID, event.button.x, event.button.y);
            auto& bar = S().barButtons;
            // A press in the bars is remembered and not queued. The search keeps each button
            // listed once, so that a single release clears it.
            if (e.down && !InFrame(e.position)) {
                if (std::find(bar.begin(), bar.end(), key) == bar.end()) bar.push_back(key);
                break;
            }
            // Swallows the release of a press that began in the bars, even if the pointer is over
            // the picture by now. A press that began on the picture is not listed, so its release
            // gets through wherever it happens and the button does not stay held.
            if (!e.down && std::erase(bar, key) > 0) break;
            Input::Enqueue(std::move(e));
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL marks the values as flipped when the system scrolls in the natural direction.
            // Turning the sign back gives one meaning to both settings: a flipped 1.5 is queued as
            // -1.5.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            InputEvent e;
            e.type = InputEvent::Type::Wheel;
            e.wheel = {event.wheel.preciseX * flip, event.wheel.preciseY * flip};
            Input::Enqueue(std::move(e));
            break;
        }
        // The same field has two meanings in SDL: a device index when a controller is added, and
        // an instance id when it is removed.
        case SDL_CONTROLLERDEVICEADDED: OpenController(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: CloseController(event.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            KeyCode key = FromSdlControllerButton(event.cbutton.button);
            if (key != KeyCode::None) Input::InjectKey(key, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            GamepadAxis axis;
            float value;
            if (FromSdlControllerAxis(event.caxis.axis, event.caxis.value, axis, value)) Input::InjectGamepadAxis(axis, value);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const float nx = event.tfinger.x, ny = event.tfinger.y;
            // Must come before the clamp below, which would let a NaN through because every
            // comparison with NaN is false.
            if (!std::isfinite(nx) || !std::isfinite(ny)) break;
            InputEvent e;
            e.type = InputEvent::Type::Touch;
            e.finger = static_cast<int64_t>(event.tfinger.fingerId);
            e.phase = event.type == SDL_FINGERDOWN   ? TouchPhase::Began
                      : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                   : TouchPhase::Moved;
            // Finger coordinates are normalised to the window, origin top left.
            e.position = Screen::OutputToScreen({std::clamp(nx, 0.0f, 1.0f) * static_cast<float>(Screen::outputWidth()),
                                                 std::clamp(ny, 0.0f, 1.0f) * static_cast<float>(Screen::outputHeight())});
            auto& bar = S().barFingers;
            // Looked up before the list changes, so both tests below see the finger as it was when
            // the event arrived.
            const bool fromBar = std::find(bar.begin(), bar.end(), e.finger) != bar.end();
            if (e.phase == TouchPhase::Began && !InFrame(e.position)) {
                if (!fromBar) bar.push_back(e.finger);
                break;
            }
            // A finger that began in the bars stays ignored even after sliding onto the picture.
            // Its id is freed when it lifts, because SDL may give the same id to a later touch.
            if (fromBar) {
                if (e.phase == TouchPhase::Ended) std::erase(bar, e.finger);
                break;
            }
            Input::Enqueue(std::move(e));
            break;
        }
        default: break;
    }
}

// Does nothing without SDL's video subsystem. While text input is on, typed text arrives as
// SDL_TEXTINPUT events, separate from the key events.
void InputSystem::StartTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StartTextInput();
}

void InputSystem::StopTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
}

// The order matters: SDL events are queued first, then a replayed size is set, and only then is
// the queue applied. Applying it earlier would make this frame's real input wait for the next
// frame.
void InputSystem::Frame() {
    if (S().hasWindow && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) HandleEvent(event);
    }
    // A replay's screen changes size when the recorded one did.
    if (const InputTape::Frame* frame = InputTape::Peek(); frame && frame->width > 0 && frame->height > 0) {
        // Comes after the event pump, so the recorded size wins over a window resize from the same
        // frame. A recorded width or height of 0 leaves the screen as it is.
        Screen::SetSize(frame->width, frame->height);
        NotifyResize(frame->width, frame->height);
    }
    // Runs even when there is no window, so injected input is applied in that case too.
    Input::ProcessFrame(Time::UnscaledDeltaTime());
}

}  // namespace engine
