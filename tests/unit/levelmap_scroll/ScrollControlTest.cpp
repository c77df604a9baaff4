#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "game/levelmap/ScrollControl.h"
#include "tests/unit/scene_display/DisplayFixture.h"

using namespace engine;
using namespace game;

namespace {

// A 4 × 4 unit touch area at the centre of the screen (screen pixels 120..520 × 280..680) over a
// content object whose range starts at y 0. One pointer pixel moves the content 0.01 units.
class ScrollControlTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        SpriteRenderer* area = SpriteObject("ScrollArea", {0, 0, 0}, 4, 4);
        scroll = area->gameObject()->AddComponent<ScrollControl>();
        content = GameObject::Create("Content");
        init = GameObject::Create("InitPos");
        mask = GameObject::Create("TouchMask");
        scroll->scrollObj = content;
        scroll->initTransform = init;
        scroll->touchAreaMask = mask;
        scroll->maxScrollDistance = 5;
        scroll->scrollSpeedRadio = 0.012f;  // × 800 / 960 pixels of height
    }
    float Y() const { return content->transform()->localPosition().y; }
    float X() const { return content->transform()->localPosition().x; }
    // Presses at (x, y), then moves by (dx, dy) pixels in `steps` equal frames, keeping the press.
    void Drag(float x, float y, float dx, float dy, int steps) {
        Input::InjectPointerDown(x, y);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Input::InjectPointerMove(x + dx * i / steps, y + dy * i / steps);
            Frames(1);
        }
        last = {x + dx, y + dy};
    }
    void Release() {
        Input::InjectPointerUp(last.x, last.y);
        Frames(1);
    }

    ScrollControl* scroll = nullptr;
    GameObject* content = nullptr;
    GameObject* init = nullptr;
    GameObject* mask = nullptr;
    Vec2 last;
};

}  // namespace

TEST_F(ScrollControlTest, ContentFollowsADragAlongItsAxisOnly) {
    Frames(1);
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_FLOAT_EQ(scroll->GetComponent<SpriteRenderer>()->color().a, 0.0f) << "the area only marks the touch rect";

    Drag(320, 480, 0, 50, 5);
    EXPECT_NEAR(Y(), 0.5f, 1e-4f);
    EXPECT_TRUE(mask->activeSelf());
    Release();

    // Mostly sideways: the content stays, but the mask still comes up once y has moved far enough.
    scroll->autoScrolling = false;
    content->transform()->SetLocalPosition({0, 2, 0});
    mask->SetActive(false);
    Drag(320, 480, 80, 10, 4);
    EXPECT_FLOAT_EQ(Y(), 2.0f);
    EXPECT_TRUE(mask->activeSelf());
    Release();

    // A press outside the area does nothing.
    Drag(600, 900, 0, 50, 5);
    EXPECT_FLOAT_EQ(Y(), 2.0f);
    Release();
}

TEST_F(ScrollControlTest, PullingPastAnEndStopsTheDragAndSpringsBack) {
    struct Case {
        const char* name;
        float startY;
        float pullPixels;
        float heldAt;  // where the drag stops: bounceMaxDist past the end
        float restAt;  // the end it springs back to
    };
    const Case cases[] = {
        {"before the start", 0.0f, -110.0f, -1.0f, 0.0f},
        {"past the end", 5.0f, 110.0f, 6.0f, 5.0f},
    };
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content->transform()->SetLocalPosition({0, c.startY, 0});
        Drag(320, 480, 0, c.pullPixels, 10);
        EXPECT_FALSE(scroll->mouseDown) << "the drag ends at the limit";
        EXPECT_TRUE(scroll->bouncing);
        // The bounce already moved one frame at 2 units per second.
        EXPECT_NEAR(Y(), c.heldAt + (c.restAt - c.heldAt) * 2 * kFrame, 1e-3f);
        Seconds(0.25f);
        EXPECT_NEAR(Y(), c.heldAt + (c.restAt - c.heldAt) * 2 * (0.25f + kFrame), 0.01f);
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(Y(), c.restAt);
        EXPECT_FALSE(scroll->bouncing);
        // Later pointer moves of that press no longer scroll.
        Input::InjectPointerMove(320, 300);
        Frames(2);
        EXPECT_FLOAT_EQ(Y(), c.restAt);
        Release();
        Frames(2);
        EXPECT_FALSE(mask->activeSelf());
    }
}

TEST_F(ScrollControlTest, ReleaseGlidesSlowingDownAndNeverFasterThanTwentyUnitsASecond) {
    scroll->maxScrollDistance = 1000;
    Frames(1);
    // 10 pixels a frame: 0.1 units a frame, 6 units per second.
    Drag(320, 300, 0, 100, 10);
    float speed = scroll->moveDeltaSpeed;
    EXPECT_NEAR(speed, 6.0f, 0.05f);
    float y = Y();
    Release();
    // The release averages the last frame's speed in once more; then each frame brakes by
    // max(15, 3 × speed) × frame time.
    speed = (6.0f + speed) * 0.5f;
    speed = std::max(0.0f, speed - std::max(15.0f, 3 * speed) * kFrame);
    EXPECT_NEAR(scroll->moveDeltaSpeed, speed, 1e-3f);
    EXPECT_NEAR(Y() - y, speed * kFrame, 1e-4f);
    Seconds(1.0f);
    EXPECT_FALSE(scroll->autoScrolling);
    EXPECT_FLOAT_EQ(scroll->moveDeltaSpeed, 0.0f);
    EXPECT_FALSE(mask->activeSelf());

    // A flick of 3 units in one frame glides at no more than 20 units per second.
    Drag(320, 300, 0, 300, 1);
    y = Y();
    Release();
    EXPECT_GT(scroll->moveDeltaSpeed, 20.0f);
    EXPECT_NEAR(Y() - y, 20 * kFrame, 1e-4f);
}

TEST_F(ScrollControlTest, ZeroLengthFramesNeitherDivideByZeroNorMove) {
    scroll->maxScrollDistance = 1000;
    Frames(1);
    Input::InjectPointerDown(320, 400);
    Engine::Step(0);
    Input::InjectPointerMove(320, 450);
    Engine::Step(0);
    EXPECT_NEAR(Y(), 0.5f, 1e-4f) << "the pointer still moves the content";
    Input::InjectPointerMove(320, 460);
    Frames(1);
    Input::InjectPointerUp(320, 460);
    Engine::Step(0);
    EXPECT_TRUE(std::isfinite(scroll->moveDeltaSpeed));
    for (int i = 0; i < 3; ++i) Engine::Step(0);
    EXPECT_TRUE(std::isfinite(Y()));
    EXPECT_NEAR(Y(), 0.6f, 1e-4f) << "no time, no glide";
    Seconds(1.0f);
    EXPECT_GT(Y(), 0.6f);
    EXPECT_TRUE(std::isfinite(Y()));
}

TEST_F(ScrollControlTest, ChildrenOutsideTheAreaAreSwitchedOffUnlessTagged) {
    init->transform()->SetLocalPosition({0, -3, 0});
    scroll->maxScrollDistance = 6;  // range y −3 … 3
    auto child = [&](const char* name, float y) {
        GameObject* go = SpriteObject(name, {0, y, 0})->gameObject();
        go->transform()->SetParent(content->transform());
        return go;
    };
    GameObject* inside = child("Inside", 0);
    GameObject* below = child("Below", -3.2f);
    GameObject* pinned = child("Pinned", -3.2f);
    pinned->SetTag(ScrollControl::kNoVisibilityTag);
    Frames(1);

    Drag(320, 480, 0, 20, 2);  // up 0.2: the lower child stays wholly below the area (y −2)
    EXPECT_TRUE(inside->activeSelf());
    EXPECT_FALSE(below->activeSelf());
    EXPECT_TRUE(pinned->activeSelf());
    Release();
    scroll->autoScrolling = false;

    Drag(320, 480, 0, 100, 5);  // up 1 more: the lower child overlaps the area again
    EXPECT_TRUE(below->activeSelf());
    Drag(320, 480, 0, -280, 14);  // down past −2.2: the inside child still overlaps, the lower one leaves
    EXPECT_TRUE(inside->activeSelf());
    EXPECT_FALSE(below->activeSelf());
    EXPECT_TRUE(pinned->activeSelf());
}

TEST_F(ScrollControlTest, SwitchingOffMidGlideStopsItForGood) {
    struct Case {
        const char* name;
        void (*off)(ScrollControl*);
        void (*on)(ScrollControl*);
    };
    const Case cases[] = {
        {"disabled flag", [](ScrollControl* s) { s->disabled = true; }, [](ScrollControl* s) { s->disabled = false; }},
        {"component disabled", [](ScrollControl* s) { s->SetEnabled(false); }, [](ScrollControl* s) { s->SetEnabled(true); }},
    };
    scroll->maxScrollDistance = 1000;
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drag(320, 300, 0, 100, 10);
        Release();
        ASSERT_TRUE(scroll->autoScrolling);
        c.off(scroll);
        Frames(1);
        float y = Y();
        Frames(5);
        EXPECT_FLOAT_EQ(Y(), y);
        EXPECT_FALSE(scroll->autoScrolling);
        EXPECT_FALSE(mask->activeSelf());
        c.on(scroll);
        Frames(5);
        EXPECT_FLOAT_EQ(Y(), y) << "no glide resumes";
    }
}

TEST_F(ScrollControlTest, HorizontalScrollerMovesLeftAndLeavesVerticalGestures) {
    scroll->isVertical = false;
    scroll->scrollSpeedRadio = 0.02f;  // × 480 / 640 pixels of width: 0.015 units a pixel
    Frames(1);
    Drag(400, 480, -100, 0, 5);
    EXPECT_NEAR(X(), -1.5f, 1e-4f);
    Release();
    scroll->autoScrolling = false;

    // Left of the start is the range; pulling right past the start springs back to it.
    content->transform()->SetLocalPosition({0, 0, 0});
    Drag(300, 480, 100, 0, 5);
    EXPECT_FALSE(scroll->mouseDown);
    EXPECT_TRUE(scroll->bouncing);
    Release();
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(X(), 0.0f);

    // A gesture that goes up more than sideways releases the press without a glide.
    content->transform()->SetLocalPosition({-2, 0, 0});
    Frames(1);
    Drag(300, 480, 1, 5, 1);
    EXPECT_FALSE(scroll->mouseDown);
    EXPECT_FALSE(scroll->autoScrolling);
    Release();
    EXPECT_FLOAT_EQ(X(), -2.0f);
}
