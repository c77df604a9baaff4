#include <string>

#include "UIFixture.h"
#include "engine/input/InputBindings.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/KeyNavigation.h"

using namespace engine;

namespace {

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
        InputBindings::ResetToDefaults();
        UI::CreateEventSystem();
        canvas = UI::CreateCanvas("Menu");
        top = MakeButton("Top", {0, 200});
        middle = MakeButton("Middle", {0, 0});
        bottom = MakeButton("Bottom", {0, -200});
        side = MakeButton("Side", {220, 10});
        middle->onClick().AddListener(middle, [this] { ++clicks; });
        GameObject* navObj = GameObject::Create("Navigation");
        nav = navObj->AddComponent<KeyNavigation>();
        nav->m_HighlightSprite = Sprite::Create(Texture::Create(32, 32));
        Frame();
    }
    Button* MakeButton(const char* name, Vec2 pos) {
        Button* b = UI::CreateButton(name, canvas->transform(), name);
        b->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition(pos);
        return b;
    }
    static void Key(KeyCode k) {
        Input::InjectKey(k, true);
        Input::InjectKey(k, false);
        Frame();
    }
    static std::string Selected() {
        GameObject* go = EventSystem::current()->currentSelectedGameObject();
        return go ? go->name() : "";
    }
    GameObject* Highlight() const {
        Transform* t = canvas->transform()->Find("KeyFocus");
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(KeyNavigationTest, ArrowsAndThePadMoveTheSelectionAndSubmitPresses) {
    Key(KeyCode::DownArrow);  // the first press picks the top widget
    EXPECT_EQ(Selected(), "Top");
    struct Step {
        KeyCode key;
        const char* expected;
    };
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
    auto* frame = Highlight()->GetComponent<RectTransform>();
    auto* button = top->gameObject()->GetComponent<RectTransform>();
    EXPECT_NEAR(frame->sizeDelta().x, button->sizeDelta().x + 2 * nav->m_HighlightMargin, 0.5f);
    EXPECT_NEAR(frame->sizeDelta().y, button->sizeDelta().y + 2 * nav->m_HighlightMargin, 0.5f);
    EXPECT_FALSE(Highlight()->GetComponent<Image>()->raycastTarget()) << "the frame never catches a press";
    Input::InjectMouseMove(5, 5);
    Frame();
    EXPECT_FALSE(Highlight()->activeSelf());
}

}  // namespace
