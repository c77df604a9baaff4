/*
 * Checks how raw key events turn into named buttons and axes, and how chord texts are parsed. Most
 * tests inject events with Key, run one or more frames and then read the named state, since
 * injected events count only from the next frame on. Buttons follow chords with exact modifiers,
 * while key axes ignore modifiers and ramp over time. The parsing test at the end works on texts
 * alone and needs no fixture.
 */
#include <vector>

#include "InputFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using K = KeyCode;

namespace {

// One key event of a scripted input; the order within a case is the order of injection.
struct Step {
    K key;
    bool down;
};

}  // namespace

// A chord is matched at the moment its main key goes down, against the modifiers held just then.
// An extra modifier spoils the match as much as a missing one, and one pressed after the key comes
// too late.
TEST_F(InputTest, ButtonsNeedExactlyTheirModifiers) {
    // Gives the bare S a button of its own, so the cases can show that Ctrl+S and S exclude each
    // other.
    InputBindings::BindButton("PlainS", KeyChord{K::S});
    struct Case {
        const char* name;
        std::vector<Step> steps;  // all injected before one frame
        const char* button;
        bool down;
    };
    const Case cases[] = {
        {"Ctrl+S saves", {{K::LeftControl, true}, {K::S, true}}, "Save", true},
        {"right Ctrl counts", {{K::RightControl, true}, {K::S, true}}, "Save", true},
        {"S alone does not save", {{K::S, true}}, "Save", false},
        {"S alone is plain S", {{K::S, true}}, "PlainS", true},
        {"Ctrl+S is not plain S", {{K::LeftControl, true}, {K::S, true}}, "PlainS", false},
        {"S before Ctrl is not a save", {{K::S, true}, {K::LeftControl, true}}, "Save", false},
        {"Ctrl+Alt+S is not a save", {{K::LeftControl, true}, {K::LeftAlt, true}, {K::S, true}}, "Save", false},
        {"Ctrl+Z undoes", {{K::LeftControl, true}, {K::Z, true}}, "Undo", true},
        {"Ctrl+Shift+Z redoes", {{K::LeftControl, true}, {K::LeftShift, true}, {K::Z, true}}, "Redo", true},
        {"Ctrl+Shift+Z does not undo", {{K::LeftControl, true}, {K::LeftShift, true}, {K::Z, true}}, "Undo", false},
        {"Ctrl+Y redoes", {{K::LeftControl, true}, {K::Y, true}}, "Redo", true},
        {"Shift with Ctrl held is not the Shift button", {{K::LeftControl, true}, {K::LeftShift, true}}, "Shift", false},
        {"Shift alone is the Shift button", {{K::RightShift, true}}, "Shift", true},
        {"keypad Enter submits", {{K::KeypadEnter, true}}, "Submit", true},
        {"Escape cancels", {{K::Escape, true}}, "Cancel", true},
        {"the left mouse button fires", {{K::Mouse0, true}}, "Fire1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& s : c.steps) Key(s.key, s.down);
        Frame();
        EXPECT_EQ(Input::GetButtonDown(c.button), c.down);
        EXPECT_EQ(Input::GetButton(c.button), c.down);
        // The first of the two frames reports the releases and the second clears their up edges,
        // so nothing leaks into the next case.
        Input::InjectFocusLost();  // release everything for the next case
        Frames(2);
    }
}

// Once matched, the press belongs to Save and follows S alone. PlainS therefore gets no up edge
// either when S lifts, as it was not down before.
TEST_F(InputTest, AChordStaysPressedUntilItsKeyIsReleased) {
    InputBindings::BindButton("PlainS", KeyChord{K::S});
    Key(K::LeftControl, true);
    Key(K::S, true);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Save"));
    Key(K::LeftControl, false);  // Ctrl first: still the same press, and never plain S
    Frame();
    EXPECT_TRUE(Input::GetButton("Save"));
    EXPECT_FALSE(Input::GetButton("PlainS"));
    Key(K::S, false);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Save"));
    EXPECT_FALSE(Input::GetButtonUp("PlainS"));
    Frame();
    EXPECT_FALSE(Input::GetButtonUp("Save"));
}

// Delete and Backspace both drive the button "Delete", which is down while at least one of them is
// held. The second key gives no new down edge, and the first release gives no up edge.
TEST_F(InputTest, AButtonWithTwoKeysIsUpWhenTheLastLifts) {
    Key(K::Delete, true);
    Frame();
    Key(K::Backspace, true);
    Frame();
    EXPECT_FALSE(Input::GetButtonDown("Delete"));  // already down
    Key(K::Delete, false);
    Frame();
    EXPECT_FALSE(Input::GetButtonUp("Delete"));
    EXPECT_TRUE(Input::GetButton("Delete"));
    Key(K::Backspace, false);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Delete"));
}

TEST_F(InputTest, KeyAxesRampSnapAndFallBack) {
    Key(K::D, true);
    Frames(10);  // 1/6 s at 3 per second
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // Another 20 frames would bring the ramp to 1.5, but the axis stops at 1.
    Frames(20);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    Key(K::D, false);
    Key(K::LeftArrow, true);  // reversed: jumps to 0 and heads for -1
    Frame();
    // One frame moves the axis by 3/60 = 0.05. Without the jump to 0 it would read 0.95 here.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4);
    Key(K::RightArrow, true);  // both ways at once: no direction
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // The target is now 0, and one frame's 0.05 is just enough to come back from -0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-4);
    Key(K::LeftArrow, false);
    Key(K::RightArrow, false);
    Key(K::LeftControl, true);  // modifiers do not matter to axes
    Key(K::W, true);
    Frames(60);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    Key(K::W, false);
    // The way back to rest runs at the same 3 per second: ten frames take the axis from 1 to 0.5,
    // ten more to 0.
    Frames(10);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.5f, 1e-4);
    Frames(10);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, WheelAxisAndDelta) {
    // Wheel events before one frame add up, 1 + 2 = 3, and the axis reads a tenth of that. The
    // delta starts from 0 again in the next frame.
    Input::InjectWheel(0, 1);
    Input::InjectWheel(0, 2);
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 3));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 0));
}

TEST_F(InputTest, UnknownNamesAreLoggedOnce) {
    LogCapture cap;
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    // Three lookups give two warnings: Jump is asked for through two different calls but reported
    // once, and Throttle once. Unknown names read as false or 0.
    EXPECT_EQ(cap.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Input:No button named Jump"));
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Input:No axis named Throttle"));
}

TEST_F(InputTest, RebindingTakesEffectAndForgetsHeldChords) {
    Key(K::S, true);
    InputBindings::BindButton("Save", KeyChord{K::F2});
    // Binding adds to a name's chords instead of replacing them: F2 still fires Save below, after
    // this second chord was bound.
    EXPECT_TRUE(InputBindings::BindButton("Save", "ctrl + shift + 1"));
    Frame();
    EXPECT_FALSE(Input::GetButton("Save"));
    Key(K::F2, true);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Save"));
    InputBindings::UnbindButton("Save");
    EXPECT_EQ(InputBindings::FindButton("Save"), nullptr);
}

TEST(InputBindingsParse, Chords) {
    struct Case {
        const char* text;
        std::optional<KeyChord> chord;
    };
    // Case, blanks and short forms such as esc are accepted. Modifiers must come before the one
    // key, so S+Ctrl fails, and so does an empty part as in Ctrl++S. A long run of repeated
    // modifiers is refused too.
    const Case cases[] = {
        {"Ctrl+S", KeyChord{K::S, kModCtrl}},
        {" control + SHIFT + z ", KeyChord{K::Z, kModCtrl | kModShift}},
        {"Escape", KeyChord{K::Escape}},
        {"esc", KeyChord{K::Escape}},
        {"Alt+F4", KeyChord{K::F4, kModAlt}},
        {"Cmd+1", KeyChord{K::Alpha1, kModSuper}},
        {"Left", KeyChord{K::LeftArrow}},
        {"Mouse1", KeyChord{K::Mouse1}},
        {"", std::nullopt},
        {"Ctrl+", std::nullopt},
        {"+S", std::nullopt},
        {"Ctrl++S", std::nullopt},
        {"Hyper+S", std::nullopt},
        {"Ctrl+NoSuchKey", std::nullopt},
        {"S+Ctrl", std::nullopt},
        {"Ctrl+Ctrl+Ctrl+Ctrl+Ctrl+Ctrl+Ctrl+Ctrl+Ctrl+Ctrl+Ctrl+Ctrl+Ctrl+S", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto got = InputBindings::ParseChord(c.text);
        // An assert, because the comparison below dereferences both optionals: past this line
        // either both hold a chord or neither does.
        ASSERT_EQ(got.has_value(), c.chord.has_value());
        if (got) {
            EXPECT_EQ(*got, *c.chord);
        }
    }
    LogCapture cap;
    // A text that does not parse makes the binding fail with false and an error that names both
    // the button and the text.
    EXPECT_FALSE(InputBindings::BindButton("X", "Ctrl+"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "InputBindings:Cannot bind 'X' to 'Ctrl+'"));
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(K::KeypadEnter)), K::KeypadEnter);
}
