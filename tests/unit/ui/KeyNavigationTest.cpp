/*
 * Tests moving the focus between widgets with arrow keys and a gamepad, pressing the focused one,
 * and the frame drawn around it. SetUp builds a fresh menu and a KeyNavigation component. The
 * tests then feed keys through Key(), which runs a frame, and read the outcome through Selected(),
 * or through nav->current() for a target outside the interface. The order of the keys matters,
 * because a press starts from the focus the previous one left.
 */
#include <string>

#include "UIFixture.h"
#include "engine/input/InputBindings.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/KeyNavigation.h"

using namespace engine;

namespace {

// One key press and the name of the widget that must be selected after it. Steps in a list are
// chained, so a wrong selection early on can fail the later ones too.
struct Step {
    KeyCode key;
    const char* expected;
};

// A menu of three buttons in a column and one to the right of the middle one, on an overlay canvas.
class KeyNavigationTest : public UITest {
protected:
    Canvas* canvas = nullptr;
    Button* top = nullptr;
    Button* middle = nullptr;
    Button* bottom = nullptr;
    Button* side = nullptr;
    KeyNavigation* nav = nullptr;
    int clicks = 0;

    void SetUp() override {
        UITest::SetUp();
        // The tests inject physical keys, so the bindings must be at their defaults for those keys
        // to mean navigate and submit.
        InputBindings::ResetToDefaults();
        UI::CreateEventSystem();
        canvas = UI::CreateCanvas("Menu");
        top = MakeButton("Top", {0, 200});
        middle = MakeButton("Middle", {0, 0});
        bottom = MakeButton("Bottom", {0, -200});
        side = MakeButton("Side", {220, 10});
        // Only the middle button counts clicks, so a submit that goes to another widget shows up
        // as a missing click.
        middle->onClick().AddListener(middle, [this] { ++clicks; });
        GameObject* navObj = GameObject::Create("Navigation");
        nav = navObj->AddComponent<KeyNavigation>();
        nav->m_HighlightSprite = Sprite::Create(Texture::Create(32, 32));
        Frame();
    }
    // The name is both the label and what Selected() returns. The position is relative to the
    // canvas centre: {0, 200} lands at (320, 680) on a 640 by 960 screen.
    Button* MakeButton(const char* name, Vec2 pos) {
        Button* b = UI::CreateButton(name, canvas->transform(), name);
        b->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition(pos);
        return b;
    }
    // Press and release fall within one frame, so the navigation has to react to the press itself
    // and not to a key still held down.
    static void Key(KeyCode k) {
        Input::InjectKey(k, true);
        Input::InjectKey(k, false);
        Frame();
    }
    // An empty string stands for no selection, so tests can compare names without a null check. It
    // needs the event system made in SetUp.
    static std::string Selected() {
        GameObject* go = EventSystem::current()->currentSelectedGameObject();
        return go ? go->name() : "";
    }
    // Null when the navigation object has no such child. A hidden frame must still be found, since
    // a test reads activeSelf() after it is hidden.
    GameObject* Highlight() const {
        Transform* t = nav->transform()->Find("KeyFocusCanvas/KeyFocus");
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(KeyNavigationTest, ArrowsAndThePadMoveTheSelectionAndSubmitPresses) {
    Key(KeyCode::DownArrow);  // the first press picks the top widget
    EXPECT_EQ(Selected(), "Top");
    const Step steps[] = {{KeyCode::DownArrow, "Middle"}, {KeyCode::RightArrow, "Side"},  {KeyCode::GamepadDpadLeft, "Middle"},
                          {KeyCode::GamepadDpadDown, "Bottom"}, {KeyCode::DownArrow, "Bottom"},  // nothing further down
                          {KeyCode::UpArrow, "Middle"}};
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Selected(), s.expected) << KeyCodeName(s.key);
    }
    Key(KeyCode::Return);
    Key(KeyCode::GamepadA);
    EXPECT_EQ(clicks, 2);
}

TEST_F(KeyNavigationTest, WidgetsUnderAPanelOrSwitchedOffArePassedOver) {
    Key(KeyCode::DownArrow);
    Key(KeyCode::DownArrow);
    ASSERT_EQ(Selected(), "Middle");
    // A panel over the bottom button: navigation skips it.
    Box("Panel", canvas->transform(), {0, -200}, {300, 120});
    // Side stays active but cannot be used, so Right from Middle must find nothing and leave the
    // selection where it is.
    side->SetInteractable(false);
    Frame();
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), "Middle");
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Selected(), "Middle");
    Key(KeyCode::UpArrow);
    EXPECT_EQ(Selected(), "Top");
}

TEST_F(KeyNavigationTest, TheFocusFrameShowsOnlyWhileKeysOrThePadAreUsed) {
    Key(KeyCode::DownArrow);
    ASSERT_NE(Highlight(), nullptr);
    EXPECT_TRUE(Highlight()->activeSelf());
    // Over the widget on the screen, grown by the margin.
    Vec2 centre, size;
    ASSERT_TRUE(KeyNavigation::ScreenRect(top, centre, size));
    Vec2 frameCentre, frameSize;
    ASSERT_TRUE(KeyNavigation::ScreenRect(Highlight()->GetComponent<Image>(), frameCentre, frameSize));
    EXPECT_NEAR(frameCentre.x, centre.x, 0.5f);
    EXPECT_NEAR(frameCentre.y, centre.y, 0.5f);
    // The margin goes on both sides of the widget, hence twice per axis.
    EXPECT_NEAR(frameSize.x, size.x + 2 * nav->m_HighlightMargin, 0.5f);
    EXPECT_NEAR(frameSize.y, size.y + 2 * nav->m_HighlightMargin, 0.5f);
    EXPECT_FALSE(Highlight()->GetComponent<Image>()->raycastTarget()) << "the frame never catches a press";
    // Mouse movement alone, without a button press, must hide the frame.
    Input::InjectMouseMove(5, 5);
    Frame();
    EXPECT_FALSE(Highlight()->activeSelf());
}

// A target in the world, such as a sprite button on the level map.
class WorldTarget : public Behaviour, public INavigationTarget {
public:
    Vec2 centre;
    int presses = 0;
    bool NavigationEnabled() const override { return true; }
    // The rect is in screen pixels. With its centre at (320, 200) it spans y 160 to 240, below the
    // bottom button, whose centre is at y 280.
    bool NavigationRect(Vec2& c, Vec2& size) const override {
        c = centre;
        size = {80, 80};
        return true;
    }
    void NavigationPress() override { ++presses; }
};

TEST_F(KeyNavigationTest, WorldTargetsAreReachedUnlessTheInterfaceCoversThem) {
    auto* target = GameObject::Create("Icon")->AddComponent<WorldTarget>();
    target->centre = {320, 200};  // below the bottom button
    Key(KeyCode::DownArrow);
    Key(KeyCode::DownArrow);
    Key(KeyCode::DownArrow);
    ASSERT_EQ(Selected(), "Bottom");
    Key(KeyCode::DownArrow);
    EXPECT_EQ(nav->current(), target);
    EXPECT_EQ(Selected(), "") << "the interface lets go of its selection";
    Key(KeyCode::Return);
    EXPECT_EQ(target->presses, 1);
    Key(KeyCode::UpArrow);
    EXPECT_EQ(Selected(), "Bottom");
    // Covered by a panel: out of reach.
    Box("Panel", canvas->transform(), {0, -280}, {200, 40});
    // The panel spans y 180 to 220, so it covers the target's centre but not its upper and lower
    // strips. That is enough to put it out of reach.
    Frame();
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), "Bottom");
    EXPECT_FALSE(KeyNavigation::IsReachable(target));
}

}  // namespace

// Down from a wide button to a row below and up again lands where it started, though another widget
// is nearer going up.
TEST_F(KeyNavigationTest, AStepBackReturnsWhereTheFocusCameFrom) {
    for (Button* b : {top, middle, bottom, side}) b->gameObject()->SetActive(false);
    MakeButton("Start", {0, 300});
    MakeButton("Row", {-60, -10});
    MakeButton("Panel", {-170, 150});
    Frame();
    // From Row, Panel is 160 up and 110 left while Start is 310 up. The first Up still returns to
    // Start, because Down had just come from there. The last Up follows a Right from Panel, so
    // there is no step to reverse and the nearer Panel wins.
    const Step steps[] = {{KeyCode::DownArrow, "Start"}, {KeyCode::DownArrow, "Row"}, {KeyCode::UpArrow, "Start"},
                          {KeyCode::DownArrow, "Row"}, {KeyCode::LeftArrow, "Panel"}, {KeyCode::RightArrow, "Row"},
                          {KeyCode::UpArrow, "Panel"}};
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Selected(), s.expected) << KeyCodeName(s.key);
    }
}
