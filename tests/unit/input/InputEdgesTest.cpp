/*
 * Checks the frame-by-frame state of keys, mouse buttons, pointer, touches and typed text.
 * Injected events wait in a queue until a frame takes them in; that frame sets the down and up
 * edges, which the next one clears, while the held state lasts until a release. The tests inject,
 * run a frame and compare all three flags at once. The later ones cover the ways input ends or is
 * cut short: focus loss, a flooded queue and an engine restart.
 */
#include "InputFixture.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// What one key, button or pointer reads in a single frame. Held is the state after the frame's
// events, so down and up can both be true with held false.
struct Edge {
    bool down, held, up;
    bool operator==(const Edge&) const = default;
};
// GoogleTest picks this up to print a failed comparison with named flags instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Edge& e) {
    return os << "{down " << e.down << ", held " << e.held << ", up " << e.up << "}";
}

Edge KeyEdge(KeyCode k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }
Edge MouseEdge(int b) { return {Input::GetMouseButtonDown(b), Input::GetMouseButton(b), Input::GetMouseButtonUp(b)}; }
Edge PointerEdge() { return {Input::PointerDown(), Input::PointerHeld(), Input::PointerUp()}; }

}  // namespace

TEST_F(InputTest, KeysAndButtonsReadDownHeldAndUpFrameByFrame) {
    Key(KeyCode::Space, true);
    Input::InjectMouseButton(1, true);
    EXPECT_EQ(KeyEdge(KeyCode::Space), (Edge{false, false, false}));  // seen only in the next input phase
    Frame();
    EXPECT_EQ(KeyEdge(KeyCode::Space), (Edge{true, true, false}));
    EXPECT_EQ(MouseEdge(1), (Edge{true, true, false}));
    // anyKeyDown follows the edge and anyKey the state, so the two part in the second frame of a
    // press.
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_EQ(KeyEdge(KeyCode::Space), (Edge{false, true, false}));
    EXPECT_EQ(MouseEdge(1), (Edge{false, true, false}));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_TRUE(Input::anyKey());
    Key(KeyCode::Space, false);
    Input::InjectMouseButton(1, false);
    Frame();
    EXPECT_EQ(KeyEdge(KeyCode::Space), (Edge{false, false, true}));
    EXPECT_EQ(MouseEdge(1), (Edge{false, false, true}));
    Frame();
    EXPECT_EQ(KeyEdge(KeyCode::Space), (Edge{false, false, false}));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, DownAndUpBetweenTwoFramesAreBothSeen) {
    // Press and release both come before the frame. The key ends up lifted, so held is false, yet
    // neither edge is lost, and the button bound to the key sees both as well.
    Tap(KeyCode::Return);
    Input::InjectPointerDown(100, 200);
    Input::InjectPointerUp(120, 220);
    Frame();
    EXPECT_EQ(KeyEdge(KeyCode::Return), (Edge{true, false, true}));
    EXPECT_EQ(PointerEdge(), (Edge{true, false, true}));
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    EXPECT_TRUE(Input::GetButtonUp("Submit"));
    // Of the two positions in this frame the later one counts, the one the release came with.
    EXPECT_EQ(Input::PointerPosition(), Vec2(120, 220));
    Frame();
    EXPECT_EQ(KeyEdge(KeyCode::Return), (Edge{false, false, false}));
    EXPECT_EQ(PointerEdge(), (Edge{false, false, false}));

    // Released and pressed again between frames: both edges, and held afterwards.
    Key(KeyCode::Return, true);
    Frame();
    Key(KeyCode::Return, false);
    Key(KeyCode::Return, true);
    Frame();
    EXPECT_EQ(KeyEdge(KeyCode::Return), (Edge{true, true, true}));
}

TEST_F(InputTest, RepeatsAreNotPresses) {
    Key(KeyCode::Backspace, true);
    Frame();
    Key(KeyCode::Backspace, true);  // a second down without an up reads as the keyboard's repeat
    Frame();
    // A repeat has a one-frame flag of its own and gives no second down edge, neither for the key
    // nor for the button bound to it.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));
    EXPECT_TRUE(Input::GetKeyRepeat(KeyCode::Backspace));
    EXPECT_FALSE(Input::GetButtonDown("Delete"));
    Frame();
    EXPECT_FALSE(Input::GetKeyRepeat(KeyCode::Backspace));
}

TEST_F(InputTest, PointerFollowsTheMouse) {
    Input::InjectPointerDown(10, 20);
    Frame();
    EXPECT_EQ(PointerEdge(), (Edge{true, true, false}));
    EXPECT_EQ(Input::mousePosition(), Vec3(10, 20, 0));
    Input::InjectPointerMove(30, 40);
    Input::InjectPointerMove(50, 60);
    Frame();
    EXPECT_EQ(PointerEdge(), (Edge{false, true, false}));
    EXPECT_EQ(Input::PointerPosition(), Vec2(50, 60));
    // The axis takes in both moves of the frame, from 10 over 30 to 50, and not just the last 20
    // px.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 4.0f);  // 40 px × 0.1
    Input::InjectPointerUp(70, 80);
    Frame();
    EXPECT_EQ(PointerEdge(), (Edge{false, false, true}));
    EXPECT_EQ(Input::PointerPosition(), Vec2(70, 80));
    EXPECT_EQ(Input::touchCount(), 0);  // the mouse is not a touch
}

TEST_F(InputTest, LosingFocusReleasesEverything) {
    Key(KeyCode::LeftControl, true);
    Input::InjectPointerDown(1, 1);
    Input::InjectTouch(5, TouchPhase::Began, 10, 10);
    // The second frame puts the down edges behind, so everything is plainly held when the focus
    // goes.
    Frames(2);
    Input::InjectFocusLost();
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftControl));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The touch ends as Canceled and can still be read in this frame; it is gone in the next.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::anyKey());
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TextTypedThisFrame) {
    Input::InjectText("ab");
    // Texts injected before one frame are joined in their order. This one is a single character of
    // three UTF-8 bytes.
    Input::InjectText("\xE4\xB8\xAD");  // 中
    Frame();
    EXPECT_EQ(Input::inputString(), "ab\xE4\xB8\xAD");
    Frame();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, AFloodOfInjectedEventsIsCapped) {
    LogCapture cap;
    for (size_t i = 0; i < Input::kMaxQueuedEvents + 100; ++i) Input::InjectMouseMove(static_cast<float>(i), 0);
    Frame();
    // A full queue turns away the newest events and keeps the oldest. As x equals the event's
    // index, the last one kept is kMaxQueuedEvents - 1. The 100 events too many share a single
    // warning.
    EXPECT_EQ(Input::mousePosition().x, static_cast<float>(Input::kMaxQueuedEvents - 1));
    EXPECT_EQ(cap.Count(LogLevel::Warning), 1);
}

TEST_F(InputTest, ShutdownForgetsHeldInput) {
    Key(KeyCode::A, true);
    Frame();
    // A is still held as the engine goes down, and no release is injected before it comes up
    // again.
    Engine::Shutdown();
    Engine::Init({.headless = true});
    InputSystem::Init(false);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    Key(KeyCode::A, false);  // a stray release is harmless
    Frame();
    // The restarted input system does not know A as held, so its release gives no up edge.
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
}
