/*
 * Turns queued input events into per-frame state that callers poll. Enqueue and the Inject
 * functions only append to a queue; ProcessFrame then clears the last frame's edges, advances the
 * touches, drains the queue through Apply, and computes the mouse delta and axes from the result.
 * The getters read one shared State, so their answers hold until the next ProcessFrame unless the
 * bindings change or Reset runs. During playback the tape fills the queue instead of live input.
 * Nothing here locks, so all calls must come from one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputTape.h"

namespace engine {
namespace {

// The held flag lasts across frames, while down, up and repeat are cleared by the next
// ProcessFrame. A key tapped within one frame ends with down and up both set and held false, so
// the tap is still visible.
struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
    bool repeat = false;
};

struct TouchRecord {
    Touch touch;
    int64_t finger = 0;
    // Differs for every touch, whereas a fingerId is reused once its record is gone. Counting
    // starts at 1, which leaves 0 free to mean no pointer.
    uint64_t serial = 0;
    // A finger that lifts in the frame it went down is reported as Began now and Ended next frame.
    bool endPending = false;
    TouchPhase pendingPhase = TouchPhase::Ended;
    Vec2 pendingPosition;
    // A touch waiting for its delayed end is already inactive, so a new Began from the same finger
    // gets its own record instead of moving this one.
    bool Active() const {
        return !endPending && touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
    }
};

// The button is held while at least one chord is active. With two chords active, releasing one
// gives no up edge.
struct ButtonState {
    std::vector<bool> chordActive;
    bool down = false;
    bool up = false;
    bool Held() const { return std::find(chordActive.begin(), chordActive.end(), true) != chordActive.end(); }
};

// For mouse sources and a tilted stick both numbers are equal; for keys, value ramps towards raw
// over several frames.
struct AxisState {
    float value = 0;
    float raw = 0;
};

struct State {
    std::array<KeyState, kKeyCodeCount> keys{};
    bool anyKeyDown = false;
    Vec2 mouse;
    Vec2 mouseAtFrameStart;
    Vec2 mouseDelta;
    Vec2 wheel;
    std::string text;
    std::vector<TouchRecord> touches;
    uint64_t touchSerial = 0;
    uint64_t pointerSerial = 0;  // the first finger; 0 = none
    std::vector<ButtonState> buttons;  // parallel to InputBindings::Buttons()
    std::vector<AxisState> axes;       // parallel to InputBindings::Axes()
    uint64_t bindingsRevision = 0;
    std::deque<InputEvent> queue;
    bool queueOverflowReported = false;
    std::set<std::string, std::less<>> reportedNames;
    std::array<float, kGamepadAxisCount> padAxes{};
    Input::Device lastDevice = Input::Device::Pointer;
};

State& S() {
    static State state;
    return state;
}

// Returns null for None and for codes outside the table; a negative code becomes a huge index and
// is refused too. Callers passing arbitrary codes must check the result.
KeyState* Key(KeyCode key) {
    auto i = static_cast<size_t>(key);
    if (key == KeyCode::None || i >= S().keys.size()) return nullptr;
    return &S().keys[i];
}

// Keeps the button and axis state the same length and order as the bindings, since both are
// matched by index. It runs before each frame and each lookup by name, so a rebinding takes effect
// at once.
void SyncBindings() {
    auto& s = S();
    if (s.bindingsRevision == InputBindings::Revision()) return;
    s.bindingsRevision = InputBindings::Revision();
    // Rebinding forgets held chords: their keys may now mean something else.
    s.buttons.assign(InputBindings::Buttons().size(), {});
    for (size_t i = 0; i < s.buttons.size(); ++i)
        s.buttons[i].chordActive.assign(InputBindings::Buttons()[i].chords.size(), false);
    s.axes.assign(InputBindings::Axes().size(), {});
}

uint8_t HeldModifiers() {
    uint8_t mods = 0;
    for (KeyCode k : {KeyCode::LeftControl, KeyCode::RightControl, KeyCode::LeftShift, KeyCode::RightShift,
                      KeyCode::LeftAlt, KeyCode::RightAlt, KeyCode::LeftSuper, KeyCode::RightSuper})
        if (Key(k)->held) mods |= ModifierOfKey(k);
    return mods;
}

// Updates every button bound to this key. ApplyKey must change the key's held flag first, because
// the modifiers are read from the key table.
void ChordsOnKey(KeyCode key, bool down) {
    auto& s = S();
    const auto& bindings = InputBindings::Buttons();
    // A modifier key bound as a button ("Shift") is not its own modifier.
    const uint8_t own = ModifierOfKey(key);
    const uint8_t mods = static_cast<uint8_t>(HeldModifiers() & ~own);
    for (size_t b = 0; b < bindings.size() && b < s.buttons.size(); ++b) {
        ButtonState& st = s.buttons[b];
        const bool wasHeld = st.Held();
        for (size_t c = 0; c < bindings[b].chords.size() && c < st.chordActive.size(); ++c) {
            const KeyChord& chord = bindings[b].chords[c];
            if (chord.key != key) continue;
            // Modifiers must match exactly at the moment of the press: a chord of Control and S
            // does not fire while Shift is also held. They are not tested again on release, so
            // letting go of Control first keeps the chord active until S goes up.
            if (down && (chord.modifiers & ~own) == mods) st.chordActive[c] = true;
            if (!down) st.chordActive[c] = false;
        }
        const bool held = st.Held();
        // Edges compare the whole button before and after, so pressing a second chord of a button
        // already held is not a new press.
        if (!wasHeld && held) st.down = true;
        if (wasHeld && !held) st.up = true;
    }
}

void ApplyKey(KeyCode key, bool down, bool repeat) {
    KeyState* k = Key(key);
    if (!k) return;
    if (down) {
        // Set for the first press as well as for auto-repeat, so a reader of this flag alone sees
        // both.
        k->repeat = true;
        if (repeat || k->held) return;  // auto-repeat is not a new press
        k->held = true;
        k->down = true;
        S().anyKeyDown = true;
    } else {
        // A release without a known press gives no up edge, for instance when focus loss has
        // already released the key.
        if (!k->held) return;
        k->held = false;
        k->up = true;
    }
    ChordsOnKey(key, down);
}

// Picks the lowest id not in use, so ids stay small. Ended touches keep theirs until ProcessFrame
// removes the record.
int FreeFingerId() {
    for (int id = 0;; ++id) {
        bool used = false;
        for (auto& r : S().touches) used = used || r.touch.fingerId == id;
        if (!used) return id;
    }
}

TouchRecord* ActiveTouch(int64_t finger) {
    for (auto& r : S().touches)
        if (r.finger == finger && r.Active()) return &r;
    return nullptr;
}

// Applies one report to the finger's active record. Reports other than Began for an unknown finger
// are ignored, which also covers later reports of a finger refused at the limit.
void ApplyTouch(int64_t finger, TouchPhase phase, Vec2 pos) {
    auto& s = S();
    TouchRecord* r = ActiveTouch(finger);
    switch (phase) {
        case TouchPhase::Began:
            if (r) return ApplyTouch(finger, TouchPhase::Moved, pos);  // a repeated report of a known finger
            // Touches that have ended but are still listed count towards the limit.
            if (static_cast<int>(s.touches.size()) >= Input::kMaxTouches) return;
            {
                TouchRecord rec;
                rec.finger = finger;
                rec.serial = ++s.touchSerial;
                rec.touch.fingerId = FreeFingerId();
                rec.touch.position = pos;
                rec.touch.phase = TouchPhase::Began;
                // The first finger down becomes the pointer and keeps that role; later fingers do
                // not replace it.
                if (s.pointerSerial == 0) s.pointerSerial = rec.serial;
                s.touches.push_back(rec);
            }
            return;
        case TouchPhase::Moved:
            if (!r) return;
            // Deltas add up, so several moves in one frame report their total.
            r->touch.deltaPosition += pos - r->touch.position;
            r->touch.position = pos;
            // Began must survive a move in the same frame, or callers would miss the start of the
            // touch.
            if (r->touch.phase != TouchPhase::Began) r->touch.phase = TouchPhase::Moved;
            return;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!r) return;
            // One record can show only one phase in a frame, so the end waits. A finger down at
            // (10, 10) and up at (12, 10) in one frame shows Began at (10, 10), then Ended at (12,
            // 10) with delta (2, 0) in the next.
            if (r->touch.phase == TouchPhase::Began) {
                r->endPending = true;
                r->pendingPhase = phase;
                r->pendingPosition = pos;
            } else {
                r->touch.deltaPosition += pos - r->touch.position;
                r->touch.position = pos;
                r->touch.phase = phase;
            }
            return;
        case TouchPhase::Stationary: return;
    }
}

// Lets go of everything that is held. Keys go through ApplyKey so that buttons get their up edges
// as well.
void ApplyFocusLost() {
    S().padAxes.fill(0);
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (S().keys[static_cast<size_t>(i)].held) ApplyKey(static_cast<KeyCode>(i), false, false);
    std::vector<int64_t> fingers;
    for (auto& r : S().touches)
        if (r.Active()) fingers.push_back(r.finger);
    // The lookup cannot be null: each listed finger has one active record, and cancelling one
    // finger leaves the others active.
    for (int64_t f : fingers) ApplyTouch(f, TouchPhase::Canceled, ActiveTouch(f)->touch.position);
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void Apply(const InputEvent& e) {
    auto& s = S();
    switch (e.type) {
        case InputEvent::Type::Key:
            if (e.hasPosition && Finite(e.position)) s.mouse = e.position;
            // Only presses change the last device; a release says nothing about what the player
            // turned to.
            if (e.down)
                s.lastDevice = IsGamepadKey(e.key) ? Input::Device::Gamepad
                               : IsMouseKey(e.key) ? Input::Device::Pointer
                                                   : Input::Device::Keyboard;
            ApplyKey(e.key, e.down, e.repeat);
            break;
        case InputEvent::Type::MouseMove:
            if (Finite(e.position)) {
                // A report of an unchanged position does not take the last device away from the
                // keyboard or gamepad.
                if (e.position != s.mouse) s.lastDevice = Input::Device::Pointer;
                s.mouse = e.position;
            }
            break;
        case InputEvent::Type::Wheel:
            if (Finite(e.wheel)) s.wheel += e.wheel;
            break;
        case InputEvent::Type::Touch:
            if (Finite(e.position)) {
                ApplyTouch(e.finger, e.phase, e.position);
                s.lastDevice = Input::Device::Pointer;
            }
            break;
        case InputEvent::Type::GamepadAxis: {
            const auto i = static_cast<size_t>(e.axis);
            if (i >= s.padAxes.size() || !std::isfinite(e.axisValue)) break;
            s.padAxes[i] = std::clamp(e.axisValue, -1.0f, 1.0f);
            // The value is stored even inside the dead zone, but a drifting stick there does not
            // become the last device.
            if (std::fabs(s.padAxes[i]) > Input::kGamepadDeadZone) s.lastDevice = Input::Device::Gamepad;
            break;
        }
        case InputEvent::Type::Text:
            // A piece that would pass the limit is dropped whole; a shorter one later in the frame
            // may still fit.
            if (s.text.size() + e.text.size() <= Input::kMaxTextPerFrame) s.text += e.text;
            break;
        case InputEvent::Type::FocusLost: ApplyFocusLost(); break;
    }
}

// Moves by at most one step without overshooting: 0.5 towards 1 with step 0.3 gives 0.8, then 1. A
// step that is zero, negative or not finite jumps to the target.
float MoveTowards(float value, float target, float step) {
    if (step <= 0 || !std::isfinite(step)) return target;
    if (value < target) return std::min(target, value + step);
    return std::max(target, value - step);
}

// Runs after all events of the frame are applied, because it reads the final key states, mouse
// delta and wheel.
void UpdateAxes(float dt) {
    auto& s = S();
    const auto& bindings = InputBindings::Axes();
    for (size_t i = 0; i < bindings.size() && i < s.axes.size(); ++i) {
        const AxisBinding& b = bindings[i];
        AxisState& st = s.axes[i];
        switch (b.source) {
            case AxisSource::MouseX: st.raw = st.value = s.mouseDelta.x * b.scale; break;
            case AxisSource::MouseY: st.raw = st.value = s.mouseDelta.y * b.scale; break;
            case AxisSource::MouseWheel: st.raw = st.value = s.wheel.y * b.scale; break;
            case AxisSource::Keys: {
                auto anyHeld = [](const std::vector<KeyCode>& keys) {
                    for (KeyCode k : keys)
                        if (KeyState* ks = Key(k); ks && ks->held) return true;
                    return false;
                };
                // Opposite keys held together cancel to 0, which counts as no key input below.
                const float target = (anyHeld(b.positive) ? 1.0f : 0.0f) - (anyHeld(b.negative) ? 1.0f : 0.0f);
                st.raw = target;
                // Keys win over the stick. A stick inside its dead zone falls through to the ramp,
                // so the value falls back by gravity from where the stick left it.
                if (b.gamepadAxis && target == 0) {
                    // A tilted stick sets the axis directly, past its dead zone and rescaled to 0..1.
                    const float stick = s.padAxes[static_cast<size_t>(*b.gamepadAxis)];
                    const float mag = std::fabs(stick);
                    if (mag > Input::kGamepadDeadZone) {
                        // Rescaling makes the output start at 0 at the edge of the dead zone
                        // instead of jumping. With a dead zone of 0.2, a stick at -0.6 gives -(0.6
                        // - 0.2) / 0.8 = -0.5.
                        const float v = std::copysign((mag - Input::kGamepadDeadZone) / (1 - Input::kGamepadDeadZone), stick);
                        st.raw = st.value = v;
                        break;
                    }
                }
                if (target != 0) {
                    // With snap, a reversal starts from 0: a value of 0.6 with target -1 is zeroed
                    // before the step, not walked down through 0.6.
                    if (b.snap && st.value * target < 0) st.value = 0;
                    st.value = MoveTowards(st.value, target, b.sensitivity * dt);
                } else {
                    st.value = MoveTowards(st.value, 0, b.gravity * dt);
                }
                break;
            }
        }
    }
}

// Warns once for each kind and name, since callers may ask for the same missing name every frame.
// Reset forgets the names.
void ReportUnknown(std::string_view kind, std::string_view name) {
    auto& names = S().reportedNames;
    std::string key = std::string(kind) + ":" + std::string(name);
    if (names.count(key)) return;
    names.insert(key);
    Log::Warning("Input:No " + std::string(kind) + " named " + std::string(name));
}

// Returns null for an unknown name, which the getters turn into false. The pointer refers into a
// vector that a rebinding refills, so use it at once and do not keep it.
const ButtonState* Button(std::string_view name) {
    SyncBindings();
    const auto& bindings = InputBindings::Buttons();
    for (size_t i = 0; i < bindings.size() && i < S().buttons.size(); ++i)
        if (bindings[i].name == name) return &S().buttons[i];
    ReportUnknown("button", name);
    return nullptr;
}

const AxisState* Axis(std::string_view name) {
    SyncBindings();
    const auto& bindings = InputBindings::Axes();
    for (size_t i = 0; i < bindings.size() && i < S().axes.size(); ++i)
        if (bindings[i].name == name) return &S().axes[i];
    ReportUnknown("axis", name);
    return nullptr;
}

// Finds the pointer finger's record, also in the frame where it has ended. With no pointer the
// serial is 0, which matches no record.
const TouchRecord* PointerTouch() {
    for (auto& r : S().touches)
        if (r.serial == S().pointerSerial) return &r;
    return nullptr;
}

InputEvent KeyEvent(KeyCode key, bool down) {
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = key;
    e.down = down;
    return e;
}

InputEvent MoveEvent(float x, float y) {
    InputEvent e;
    e.type = InputEvent::Type::MouseMove;
    e.position = {x, y};
    return e;
}

void CaptureStart(InputTape::StartState& out) {
    auto& s = S();
    out.mouse = s.mouse;
    out.device = s.lastDevice;
    out.padAxes = s.padAxes;
    out.heldKeys.clear();
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (s.keys[static_cast<size_t>(i)].held) out.heldKeys.push_back(static_cast<KeyCode>(i));
}

// Takes on what another run held, with no edges: nothing went down in this frame.
void RestoreStart(const InputTape::StartState& start) {
    auto& s = S();
    // Pressing through ApplyKey also activates the matching chords; the edges this creates are
    // wiped just below.
    for (KeyCode k : start.heldKeys) ApplyKey(k, true, false);
    for (auto& k : s.keys) k.down = k.up = k.repeat = false;
    for (auto& b : s.buttons) b.down = b.up = false;
    s.anyKeyDown = false;
    // Both positions are set together, otherwise the jump to the restored position would show up
    // as mouse movement.
    if (Finite(start.mouse)) s.mouse = s.mouseAtFrameStart = start.mouse;
    for (size_t i = 0; i < s.padAxes.size(); ++i)
        s.padAxes[i] = std::isfinite(start.padAxes[i]) ? std::clamp(start.padAxes[i], -1.0f, 1.0f) : 0.0f;
    s.lastDevice = start.device;
}

}  // namespace

float Input::GetGamepadAxis(GamepadAxis axis) {
    const auto i = static_cast<size_t>(axis);
    return i < S().padAxes.size() ? S().padAxes[i] : 0.0f;
}

Input::Device Input::lastDevice() { return S().lastDevice; }

void Input::InjectGamepadAxis(GamepadAxis axis, float value) {
    InputEvent e;
    e.type = InputEvent::Type::GamepadAxis;
    e.axis = axis;
    e.axisValue = value;
    Enqueue(std::move(e));
}

void Input::Enqueue(InputEvent event) {
    auto& s = S();
    if (s.queue.size() >= kMaxQueuedEvents) {
        // The flag limits this to one warning until ProcessFrame drains the queue.
        if (!s.queueOverflowReported) Log::Warning("Input:Too many input events in one frame; the rest are dropped");
        s.queueOverflowReported = true;
        return;
    }
    s.queue.push_back(std::move(event));
}

// Call once per frame, before the getters are read. The order of the steps matters: old edges go
// first, then new events, then what is derived from them.
void Input::ProcessFrame(float deltaSeconds) {
    auto& s = S();
    SyncBindings();
    for (auto& k : s.keys) k.down = k.up = k.repeat = false;
    for (auto& b : s.buttons) b.down = b.up = false;
    s.anyKeyDown = false;
    s.wheel = {};
    s.text.clear();
    s.mouseAtFrameStart = s.mouse;

    // Ended touches were visible for one full frame. This must come before delayed ends are
    // applied below, or those would be removed unseen.
    std::erase_if(s.touches, [](const TouchRecord& r) {
        return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
    });
    // Frees the pointer role for the next finger that goes down; fingers already on the screen do
    // not inherit it.
    if (!PointerTouch()) s.pointerSerial = 0;
    for (auto& r : s.touches) {
        r.touch.deltaPosition = {};
        if (r.endPending) {
            r.endPending = false;
            r.touch.deltaPosition = r.pendingPosition - r.touch.position;
            r.touch.position = r.pendingPosition;
            r.touch.phase = r.pendingPhase;
        } else {
            // Touches without a new event this frame stay Stationary; a move changes that when the
            // queue is drained.
            r.touch.phase = TouchPhase::Stationary;
        }
    }

    if (InputTape::Playing()) {
        // A replayed play sees only its recorded input.
        s.queue.clear();
        InputTape::StartState start;
        if (InputTape::TakeStart(start)) RestoreStart(start);
        // Without a further recorded frame the queue stays empty, so live input does not leak into
        // the replay.
        if (const InputTape::Frame* frame = InputTape::NextFrame()) s.queue.assign(frame->events.begin(), frame->events.end());
    }
    const bool recording = InputTape::Recording();
    if (recording) {
        // Taken before this frame's events are applied, so it holds the state those events start
        // from.
        CaptureStart(InputTape::CurrentStart());
        InputTape::BeginFrame(deltaSeconds);
    }

    // The two queues trade places each frame and keep their storage.
    static std::deque<InputEvent> events;
    // Without this, the swap would hand last frame's events back to the queue and they would be
    // applied again.
    events.clear();
    events.swap(s.queue);
    s.queueOverflowReported = false;
    for (const InputEvent& e : events) {
        if (recording) InputTape::Note(e);
        Apply(e);
    }

    // This is the net movement: going right by 5 and back by 5 within one frame gives 0.
    s.mouseDelta = s.mouse - s.mouseAtFrameStart;
    // An unusable frame time becomes 0, which makes key axes go straight to their targets instead
    // of ramping.
    UpdateAxes(std::isfinite(deltaSeconds) && deltaSeconds > 0 ? deltaSeconds : 0.0f);
}

// Drops queued events, held keys, touches and reported names without producing any up edges.
void Input::Reset() {
    State& s = S();
    s = State{};
}

// The range test must come first, because the result of the key lookup is used without a null
// check.
bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kMouseButtonCount && Key(MouseButtonKey(button))->held;
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtonCount && Key(MouseButtonKey(button))->down;
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kMouseButtonCount && Key(MouseButtonKey(button))->up;
}
Vec3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0}; }
Vec2 Input::mouseScrollDelta() { return S().wheel; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        Log::Error("Input:GetTouch index " + std::to_string(index) + " out of range (" + std::to_string(touchCount()) +
                   " touches)");
        return Touch{};
    }
    return S().touches[static_cast<size_t>(index)].touch;
}

// Merges the left mouse button with the first finger, so one query serves both.
bool Input::PointerDown() {
    const TouchRecord* t = PointerTouch();
    return GetMouseButtonDown(0) || (t && t->touch.phase == TouchPhase::Began);
}

bool Input::PointerHeld() {
    const TouchRecord* t = PointerTouch();
    return GetMouseButton(0) || (t && t->touch.phase != TouchPhase::Ended && t->touch.phase != TouchPhase::Canceled);
}

// A finger tapped within one frame reports down now and up in the next frame, while a mouse click
// within one frame reports both at once.
bool Input::PointerUp() {
    const TouchRecord* t = PointerTouch();
    return GetMouseButtonUp(0) || (t && (t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled));
}

// The finger takes precedence over the mouse, and still does in the frame it lifts, so a release
// can be placed.
Vec2 Input::PointerPosition() {
    if (const TouchRecord* t = PointerTouch()) return t->touch.position;
    return S().mouse;
}

bool Input::GetKey(KeyCode key) {
    KeyState* k = Key(key);
    return k && k->held;
}
bool Input::GetKeyDown(KeyCode key) {
    KeyState* k = Key(key);
    return k && k->down;
}
bool Input::GetKeyUp(KeyCode key) {
    KeyState* k = Key(key);
    return k && k->up;
}
bool Input::GetKeyRepeat(KeyCode key) {
    KeyState* k = Key(key);
    return k && k->repeat;
}
bool Input::anyKey() {
    for (auto& k : S().keys)
        if (k.held) return true;
    return false;
}
bool Input::anyKeyDown() { return S().anyKeyDown; }
const std::string& Input::inputString() { return S().text; }

bool Input::GetButton(std::string_view name) {
    const ButtonState* b = Button(name);
    return b && b->Held();
}
bool Input::GetButtonDown(std::string_view name) {
    const ButtonState* b = Button(name);
    return b && b->down;
}
bool Input::GetButtonUp(std::string_view name) {
    const ButtonState* b = Button(name);
    return b && b->up;
}
float Input::GetAxis(std::string_view name) {
    const AxisState* a = Axis(name);
    return a ? a->value : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    const AxisState* a = Axis(name);
    return a ? a->raw : 0.0f;
}

// The move is queued first so that the press is applied with the mouse already at its position.
void Input::InjectPointerDown(float x, float y) {
    Enqueue(MoveEvent(x, y));
    Enqueue(KeyEvent(KeyCode::Mouse0, true));
}
void Input::InjectPointerMove(float x, float y) { Enqueue(MoveEvent(x, y)); }
void Input::InjectPointerUp(float x, float y) {
    Enqueue(MoveEvent(x, y));
    Enqueue(KeyEvent(KeyCode::Mouse0, false));
}
void Input::InjectMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtonCount) return;
    Enqueue(KeyEvent(MouseButtonKey(button), down));
}
void Input::InjectMouseMove(float x, float y) { Enqueue(MoveEvent(x, y)); }
void Input::InjectWheel(float dx, float dy) {
    InputEvent e;
    e.type = InputEvent::Type::Wheel;
    e.wheel = {dx, dy};
    Enqueue(std::move(e));
}
void Input::InjectKey(KeyCode key, bool down) { Enqueue(KeyEvent(key, down)); }
void Input::InjectTouch(int64_t finger, TouchPhase phase, float x, float y) {
    InputEvent e;
    e.type = InputEvent::Type::Touch;
    e.finger = finger;
    e.phase = phase;
    e.position = {x, y};
    Enqueue(std::move(e));
}
// Text is cut to the per-frame limit in bytes, because Apply would otherwise refuse a longer piece
// entirely.
void Input::InjectText(std::string_view utf8) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = std::string(utf8.substr(0, kMaxTextPerFrame));
    Enqueue(std::move(e));
}
void Input::InjectFocusLost() {
    InputEvent e;
    e.type = InputEvent::Type::FocusLost;
    Enqueue(std::move(e));
}

}  // namespace engine
