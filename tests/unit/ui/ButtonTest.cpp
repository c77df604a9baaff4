#include "UIFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

namespace {

// Two buttons side by side: A at x 120..280, B at x 360..520, both at y 465..495.
class ButtonTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        UI::CreateEventSystem();
        canvas = UI::CreateCanvas("Canvas");
        a = UI::CreateButton("A", canvas->transform(), "A");
        a->GetComponent<RectTransform>()->SetAnchoredPosition({-120, 0});
        b = UI::CreateButton("B", canvas->transform(), "B");
        b->GetComponent<RectTransform>()->SetAnchoredPosition({120, 0});
        a->onClick().AddListener([this] { ++clicksA; });
        b->onClick().AddListener([this] { ++clicksB; });
        Frame();
    }
    Canvas* canvas = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
    int clicksA = 0, clicksB = 0;
};

}  // namespace

TEST_F(ButtonTest, ClickNeedsDownAndUpOnTheSameButton) {
    Click(200, 480);
    EXPECT_EQ(clicksA, 1);
    // Moving off and back before the release still clicks: the release lands on the same button.
    Press(200, 480);
    Move(440, 480);
    Move(210, 482);
    Release(210, 482);
    EXPECT_EQ(clicksA, 2);
    // Down on A, up on B: neither.
    Press(200, 480);
    Release(440, 480);
    // Down on empty space, up on a button: neither.
    Press(320, 700);
    Release(440, 480);
    EXPECT_EQ(clicksA, 2);
    EXPECT_EQ(clicksB, 0);
    // A touch works like the mouse.
    Input::InjectTouch(3, TouchPhase::Began, 440, 480);
    Frame();
    Input::InjectTouch(3, TouchPhase::Ended, 441, 479);
    Frame();
    EXPECT_EQ(clicksB, 1);
    Frame();
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Normal);  // a lifted finger hovers nothing
    // Down and up within one frame.
    Input::InjectPointerDown(200, 480);
    Input::InjectPointerUp(200, 480);
    Frame();
    EXPECT_EQ(clicksA, 3);
}

TEST_F(ButtonTest, OnlyInteractableButtonsClick) {
    a->SetInteractable(false);
    Click(200, 480);
    EXPECT_EQ(clicksA, 0);
    a->SetInteractable(true);
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Click(200, 480);
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Disabled);
    group->SetInteractable(true);
    Click(200, 480);
    EXPECT_EQ(clicksA, 1);
    // A button that is switched off while pressed does not click on release.
    Press(200, 480);
    a->gameObject()->SetActive(false);
    Release(200, 480);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(clicksA, 1);
}

TEST_F(ButtonTest, ColourTintFollowsThePointer) {
    Image* img = a->GetComponent<Image>();
    ColorBlock colors;
    colors.fadeDuration = 0;
    colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    a->SetColors(colors);
    img->SetColor({1, 0, 0, 1});  // game code tints the image itself; the transition multiplies
    Move(200, 480);
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_FLOAT_EQ(img->transitionColor().r, 0.9f);
    Press(200, 480);
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_FLOAT_EQ(img->transitionColor().r, 0.5f);
    EXPECT_EQ(img->color(), (Color{1, 0, 0, 1}));
    Release(200, 480);
    Move(320, 700);
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Normal);
    EXPECT_FLOAT_EQ(img->transitionColor().r, 1.0f);
    a->SetInteractable(false);
    EXPECT_FLOAT_EQ(img->transitionColor().a, 0.5f);

    // With a fade the colour moves over the fade time.
    a->SetInteractable(true);
    colors.fadeDuration = 0.1f;
    a->SetColors(colors);
    Press(200, 480);
    EXPECT_GT(img->transitionColor().r, 0.5f);
    Frames(10);
    EXPECT_FLOAT_EQ(img->transitionColor().r, 0.5f);
    Release(200, 480);
}

TEST_F(ButtonTest, SpriteSwapShowsTheStatesSprite) {
    Image* img = a->GetComponent<Image>();
    auto normal = Sprite::Create(Texture::Create(4, 4, "normal"));
    auto pressed = Sprite::Create(Texture::Create(4, 4, "pressed"));
    auto disabled = Sprite::Create(Texture::Create(4, 4, "disabled"));
    img->SetSprite(normal);
    a->SetTransition(Selectable::Transition::SpriteSwap);
    a->SetSpriteState({nullptr, pressed, nullptr, disabled});
    Press(200, 480);
    EXPECT_EQ(img->activeSprite(), pressed);
    Release(200, 480);
    EXPECT_EQ(img->activeSprite(), normal);  // highlighted has no sprite: the image's own shows
    a->SetInteractable(false);
    EXPECT_EQ(img->activeSprite(), disabled);
    EXPECT_EQ(img->sprite(), normal);
}

TEST_F(ButtonTest, ListenersMayChangeTheListAndDieWithTheirOwner) {
    int first = 0, second = 0, owned = 0;
    Button* c = UI::CreateButton("C", canvas->transform(), "C");
    int secondId = 0;
    c->onClick().AddListener([&] {
        ++first;
        c->onClick().RemoveListener(secondId);
    });
    secondId = c->onClick().AddListener([&] { ++second; });
    GameObject* owner = GameObject::Create("Owner");
    c->onClick().AddListener(owner, [&] { ++owned; });
    c->onClick().AddListener([] { throw std::runtime_error("listener failed"); });
    int after = 0;
    c->onClick().AddListener([&] { ++after; });
    c->Press();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);  // removed by the first listener before its turn
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(after, 1);  // a failing listener does not stop the rest
    Object::Destroy(owner);
    Frame();
    c->Press();
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(first, 2);
}

TEST_F(ButtonTest, HandlersReachTheNearestAncestorWithOne) {
    // A label child over the button: pressing the label clicks the button.
    Text* label = UI::CreateText("Over", a->transform(), "over");
    label->SetRaycastTarget(true);
    EXPECT_EQ(TopAt(200, 480), "Over");
    Click(200, 480);
    EXPECT_EQ(clicksA, 1);
}
