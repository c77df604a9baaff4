#include <vector>

#include "UIFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

class WidgetTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        UI::CreateEventSystem();
        canvas = UI::CreateCanvas("Canvas");
    }
    Canvas* canvas = nullptr;
};

// The slider is 160 wide at the screen centre; its handle travels over the middle 140 pixels
// (x 250..390), so value v sits at x = 250 + 140 v.
float SliderX(float v) { return 250 + 140 * v; }

}  // namespace

TEST_F(WidgetTest, SliderFollowsPressAndDrag) {
    Slider* s = UI::CreateSlider("Slider", canvas->transform());
    std::vector<float> seen;
    s->onValueChanged().AddListener([&](float v) { seen.push_back(v); });
    // A press beside the handle jumps there; the drag follows at once, without a threshold.
    Press(SliderX(0.5f), 480);
    EXPECT_NEAR(s->value(), 0.5f, 1e-3f);
    Move(SliderX(0.75f), 485);
    EXPECT_NEAR(s->value(), 0.75f, 1e-3f);
    Move(SliderX(0.75f) + 300, 600);  // far past the end
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    Release(SliderX(0.75f) + 300, 600);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);

    // The fill spans the value's share, the handle sits at it.
    s->SetValue(0.25f);
    EXPECT_FLOAT_EQ(s->fillRect()->anchorMax().x, 0.25f);
    Vec3 c[4];
    s->handleRect()->GetWorldCorners(c);
    EXPECT_NEAR((c[0].x + c[2].x) * 0.5f, SliderX(0.25f), 1e-3f);

    // Grabbing the handle off-centre does not make it jump.
    Press(SliderX(0.25f) + 6, 480);
    EXPECT_NEAR(s->value(), 0.25f, 1e-4f);
    Move(SliderX(0.5f) + 6, 480);
    EXPECT_NEAR(s->value(), 0.5f, 1e-3f);
    Release(SliderX(0.5f) + 6, 480);

    // A display-only slider ignores the pointer.
    s->SetInteractable(false);
    Click(SliderX(0.9f), 480);
    EXPECT_NEAR(s->value(), 0.5f, 1e-3f);
}

TEST_F(WidgetTest, SliderRangeDirectionAndWholeNumbers) {
    Slider* s = UI::CreateSlider("Slider", canvas->transform());
    s->SetRange(0, 10);
    s->SetWholeNumbers(true);
    s->SetValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.3f);
    s->SetValue(99);
    EXPECT_FLOAT_EQ(s->value(), 10);
    s->SetDirection(Slider::Direction::RightToLeft);
    s->SetWholeNumbers(false);
    s->SetRange(0, 1);
    Press(SliderX(0.25f), 480);
    Release(SliderX(0.25f), 480);
    EXPECT_NEAR(s->value(), 0.75f, 1e-3f);
    EXPECT_NEAR(s->fillRect()->anchorMin().x, 0.25f, 1e-3f);
    int calls = 0;
    s->onValueChanged().AddListener([&](float) { ++calls; });
    s->SetValueWithoutNotify(0.1f);
    s->SetValue(0.1f);
    EXPECT_EQ(calls, 0);
}

TEST_F(WidgetTest, InputFieldTakesTypingUpToItsLimit) {
    InputField* f = UI::CreateInputField("Field", canvas->transform(), "Name...");
    std::vector<std::string> ended, submitted;
    f->onEndEdit().AddListener([&](const std::string& t) { ended.push_back(t); });
    f->onSubmit().AddListener([&](const std::string& t) { submitted.push_back(t); });
    f->SetCharacterLimit(5);
    EXPECT_TRUE(f->placeholder()->enabled());

    Input::InjectText("typed before focus");
    Frame();
    EXPECT_EQ(f->text(), "");
    Click(320, 480);
    EXPECT_TRUE(f->isFocused());
    Input::InjectText("ab");
    Frame();
    Input::InjectText("cdefg");
    Frame();
    EXPECT_EQ(f->text(), "abcde");
    EXPECT_FALSE(f->placeholder()->enabled());
    EXPECT_EQ(f->textComponent()->text(), "abcde");
    Input::InjectKey(KeyCode::Backspace, true);
    Input::InjectKey(KeyCode::Backspace, false);
    Frame();
    Input::InjectText("\x01\tZ\n");  // control characters never land in a single line
    Frame();
    EXPECT_EQ(f->text(), "abcdZ");
    Input::InjectKey(KeyCode::Return, true);
    Frame();
    Input::InjectKey(KeyCode::Return, false);
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"abcdZ"});
    EXPECT_EQ(submitted, std::vector<std::string>{"abcdZ"});

    // Characters, not bytes, count toward the limit.
    f->SetText("");
    f->ActivateInputField();
    Input::InjectText("关卡名称测试");
    Frame();
    EXPECT_EQ(f->text(), "关卡名称测");
    Input::InjectKey(KeyCode::Backspace, true);
    Frame();
    Input::InjectKey(KeyCode::Backspace, false);
    EXPECT_EQ(f->text(), "关卡名称");
    EXPECT_EQ(f->caretPosition(), 4);
    // Broken UTF-8 from the platform is dropped, not stored.
    f->SetText("");
    Input::InjectText("\xff\xfeok\xe4\xb8");
    Frame();
    EXPECT_EQ(f->text(), "ok");
    f->onEndEdit().RemoveAllListeners();  // the lists above go before the field does
}

TEST_F(WidgetTest, InputFieldCancelAndFocusChanges) {
    InputField* f = UI::CreateInputField("Field", canvas->transform());
    f->SetText("old");
    std::vector<std::string> ended;
    f->onEndEdit().AddListener([&](const std::string& t) { ended.push_back(t); });
    f->ActivateInputField();
    EXPECT_TRUE(f->allSelected());
    Input::InjectText("new");  // replaces the selected text
    Frame();
    EXPECT_EQ(f->text(), "new");
    Input::InjectKey(KeyCode::Escape, true);
    Frame();
    Input::InjectKey(KeyCode::Escape, false);
    EXPECT_TRUE(f->wasCanceled());
    EXPECT_EQ(f->text(), "old");
    EXPECT_EQ(ended.back(), "old");

    // Pressing elsewhere ends the edit.
    Click(320, 480);
    EXPECT_TRUE(f->isFocused());
    Input::InjectKey(KeyCode::End, true);
    Frame();
    Input::InjectText("er");
    Frame();
    Click(50, 50);
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended.back(), "older");

    // Number fields keep only what a number may hold.
    f->SetContentType(InputField::ContentType::IntegerNumber);
    f->SetText("-12a3-4");
    EXPECT_EQ(f->text(), "-1234");
}

TEST_F(WidgetTest, DropdownOpensAListAndChoosesFromIt) {
    Dropdown* d = UI::CreateDropdown("Kind", canvas->transform(), {"彩球", "冰球", "石头", "炸弹"});
    std::vector<int> changes;
    d->onValueChanged().AddListener([&](int v) { changes.push_back(v); });
    EXPECT_EQ(d->captionText()->text(), "彩球");

    Click(320, 480);
    ASSERT_TRUE(d->isExpanded());
    std::vector<GameObject*> items = d->listItems();
    ASSERT_EQ(items.size(), 4u);
    // Items are 30 high, the list opens below the 30-high drop-down: item i centres at 450 − 30 i.
    EXPECT_EQ(TopAt(320, 450 - 30 * 2), items[2]->name());
    Click(320, 450 - 30 * 2);
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(d->captionText()->text(), "石头");
    EXPECT_EQ(changes, std::vector<int>{2});

    // A click outside closes the list and changes nothing.
    Click(320, 480);
    ASSERT_TRUE(d->isExpanded());
    Click(40, 900);
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(d->value(), 2);
    Frame();
    EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);

    // Values are clamped to the options.
    d->SetValue(17);
    EXPECT_EQ(d->value(), 3);
    d->SetValue(-4);
    EXPECT_EQ(d->value(), 0);
    EXPECT_EQ(changes, (std::vector<int>{2, 3, 0}));
    d->ClearOptions();
    EXPECT_EQ(d->captionText()->text(), "");
    Click(320, 480);
    EXPECT_FALSE(d->isExpanded());  // nothing to choose from
}

TEST_F(WidgetTest, DropdownNearTheBottomOpensUpwardsAndScrolls) {
    Dropdown* d = UI::CreateDropdown("Colour", canvas->transform());
    std::vector<std::string> names = {"Rand", "Green", "Red", "Yellow", "Purple", "Blue",
                                      "DeepBlue", "Brown", "Orange", "Pink", "White"};
    d->AddOptions(names);
    d->SetMaxListHeight(150);
    RectTransform* rt = d->GetComponent<RectTransform>();
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});
    rt->SetAnchoredPosition({0, 40});  // y 25..55 on screen
    Click(320, 40);
    ASSERT_TRUE(d->isExpanded());
    // Five items show above it, the first at the top; the wheel brings later ones into view.
    EXPECT_EQ(TopAt(320, 205 - 15), d->listItems()[0]->name());
    EXPECT_EQ(TopAt(320, 55 + 15), d->listItems()[4]->name());
    EXPECT_EQ(TopAt(320, 205 + 10), "Blocker");
    Input::InjectMouseMove(320, 100);
    Input::InjectWheel(0, -2);
    Frame();
    EXPECT_EQ(TopAt(320, 55 + 15), d->listItems()[6]->name());
    Click(320, 55 + 15);
    EXPECT_EQ(d->value(), 6);
}
