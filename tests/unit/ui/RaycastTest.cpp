#include "UIFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

using namespace engine;

namespace {

// Two overlapping boxes: "Back" (300×300) and, drawn after it, "Front" (100×100), both centred.
class RaycastTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        UI::CreateEventSystem();
        canvas = UI::CreateCanvas("Canvas");
        back = Box("Back", canvas->transform(), {0, 0}, {300, 300});
        front = Box("Front", canvas->transform(), {0, 0}, {100, 100});
    }
    Canvas* canvas = nullptr;
    Image* back = nullptr;
    Image* front = nullptr;
};

}  // namespace

TEST_F(RaycastTest, LaterSiblingsAndChildrenAreOnTop) {
    EXPECT_EQ(TopAt(320, 480), "Front");
    EXPECT_EQ(TopAt(420, 480), "Back");
    EXPECT_EQ(TopAt(10, 10), "");
    auto hits = EventSystem::RaycastAll({320, 480});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].gameObject->name(), "Back");
    // A child draws over its parent; moving the front box first puts the back one over it.
    Box("Child", back->transform(), {0, 0}, {20, 20});
    EXPECT_EQ(TopAt(320, 480), "Front");
    front->transform()->SetAsFirstSibling();
    EXPECT_EQ(TopAt(320, 480), "Child");
}

TEST_F(RaycastTest, WhatThePointerPassesThrough) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<void()> undo;
    };
    std::vector<Case> cases = {
        {"raycast target off", [&] { front->SetRaycastTarget(false); }, [&] { front->SetRaycastTarget(true); }},
        {"inactive object", [&] { front->gameObject()->SetActive(false); },
         [&] { front->gameObject()->SetActive(true); }},
        {"disabled graphic", [&] { front->SetEnabled(false); }, [&] { front->SetEnabled(true); }},
        {"canvas group that does not block",
         [&] { front->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         [&] { Object::Destroy(front->gameObject()->GetComponent<CanvasGroup>()); Frame(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(TopAt(320, 480), "Front");
        c.change();
        EXPECT_EQ(TopAt(320, 480), "Back");
        c.undo();
    }
    EXPECT_EQ(TopAt(320, 480), "Front");
}

TEST_F(RaycastTest, CanvasGroupsReachTheWholeSubtree) {
    auto* group = back->gameObject()->AddComponent<CanvasGroup>();
    Box("Child", back->transform(), {100, 100}, {40, 40});
    EXPECT_EQ(TopAt(420, 580), "Child");
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(TopAt(420, 580), "");
    // A group that ignores its parents decides for itself.
    auto* inner = GameObject::Find("Child")->AddComponent<CanvasGroup>();
    inner->SetIgnoreParentGroups(true);
    EXPECT_EQ(TopAt(420, 580), "Child");
    // A disabled canvas hides and blocks nothing.
    canvas->SetEnabled(false);
    EXPECT_EQ(TopAt(420, 580), "");
}

TEST_F(RaycastTest, CanvasesStackBySortingOrderAndOverlaysCoverCameraCanvases) {
    MakeCamera();
    Canvas* world = UI::CreateCanvas("World UI", CanvasRenderMode::ScreenSpaceCamera);
    Box("World box", world->transform(), {0, 0}, {640, 960});
    EXPECT_EQ(TopAt(320, 480), "Front");  // the overlay is above the camera canvas
    EXPECT_EQ(TopAt(10, 10), "World box");

    Canvas* top = UI::CreateCanvas("Popup");
    Box("Popup box", top->transform(), {0, 0}, {50, 50});
    EXPECT_EQ(TopAt(320, 480), "Popup box");  // same order: the newer canvas is on top
    top->SetSortingOrder(-1);
    EXPECT_EQ(TopAt(320, 480), "Front");
    canvas->SetSortingOrder(-2);
    EXPECT_EQ(TopAt(320, 480), "Popup box");
}

TEST_F(RaycastTest, MasksClipHits) {
    back->gameObject()->AddComponent<RectMask2D>();
    Box("Sticking out", back->transform(), {200, 0}, {200, 50});
    EXPECT_EQ(TopAt(320 + 140, 480), "Sticking out");
    EXPECT_EQ(TopAt(320 + 200, 480), "");  // outside the mask
}

TEST_F(RaycastTest, AlphaThresholdLetsTransparentPixelsThrough) {
    // Left half transparent, right half opaque.
    auto tex = Texture::Create(10, 10, "half");
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) tex->SetPixel(x, y, x < 5 ? Color{1, 1, 1, 0.02f} : Color{1, 1, 1, 1});
    front->SetSprite(Sprite::Create(tex));
    EXPECT_EQ(TopAt(300, 480), "Front");  // no threshold: the whole rect counts
    front->SetAlphaHitTestMinimumThreshold(0.05f);
    EXPECT_EQ(TopAt(300, 480), "Back");
    EXPECT_EQ(TopAt(340, 480), "Front");
    // Sliced, the border columns keep their pixels: a 2-pixel opaque frame on a clear centre.
    auto frame = Texture::Create(10, 10, "frame");
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            frame->SetPixel(x, y, (x < 2 || x >= 8 || y < 2 || y >= 8) ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0});
    front->SetSprite(Sprite::Create(frame, {0, 0, 10, 10}, {0.5f, 0.5f}, 100, {2, 2, 2, 2}));
    front->SetType(Image::Type::Sliced);
    EXPECT_EQ(TopAt(320 - 49, 480), "Front");  // in the left border
    EXPECT_EQ(TopAt(320 - 45, 480), "Back");   // just inside it
}

TEST_F(RaycastTest, PointerOverUIFollowsTheEventSystem) {
    Input::InjectMouseMove(320, 480);
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    Input::InjectMouseMove(5, 5);
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    // The first touch counts as the pointer.
    Input::InjectTouch(1, TouchPhase::Began, 320, 480);
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    Input::InjectTouch(1, TouchPhase::Ended, 320, 480);
    Frame();
    // Without an event system nothing is over the UI.
    Input::InjectMouseMove(320, 480);
    Frame();
    EventSystem::current()->SetEnabled(false);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

// The event system keeps its last hit while the pointer stands still: whatever changes the UI under
// it must still be seen, in the next frame and by a query right after the change.
TEST_F(RaycastTest, AStillPointerSeesTheUIChangeUnderIt) {
    auto hovered = [] {
        GameObject* go = EventSystem::current()->pointerData().pointerCurrentRaycast.gameObject.get();
        return go ? go->name() : std::string();
    };
    Input::InjectMouseMove(330, 490);  // off the centre, where a box shrunk to nothing still touches
    Frame();
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<void()> undo;
        const char* after;
    };
    Image* added = nullptr;
    std::vector<Case> cases = {
        {"raycast target off", [&] { front->SetRaycastTarget(false); }, [&] { front->SetRaycastTarget(true); }, "Back"},
        {"inactive object", [&] { front->gameObject()->SetActive(false); },
         [&] { front->gameObject()->SetActive(true); }, "Back"},
        {"disabled graphic", [&] { front->SetEnabled(false); }, [&] { front->SetEnabled(true); }, "Back"},
        {"moved away", [&] { front->rectTransform()->SetAnchoredPosition({200, 0}); },
         [&] { front->rectTransform()->SetAnchoredPosition({0, 0}); }, "Back"},
        {"shrunk", [&] { front->rectTransform()->SetSizeDelta({0, 0}); },
         [&] { front->rectTransform()->SetSizeDelta({100, 100}); }, "Back"},
        {"sent behind", [&] { front->transform()->SetAsFirstSibling(); }, [&] { front->transform()->SetAsLastSibling(); },
         "Back"},
        {"group that lets the pointer through",
         [&] { front->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         [&] { front->gameObject()->GetComponent<CanvasGroup>()->SetBlocksRaycasts(true); }, "Back"},
        {"a new box on top", [&] { added = Box("Added", canvas->transform(), {0, 0}, {20, 20}); },
         [&] {
             Object::Destroy(added->gameObject());
             Frame();  // the object goes at the end of that frame
         },
         "Added"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(hovered(), "Front");
        c.change();
        Frame();
        EXPECT_EQ(hovered(), c.after);
        c.undo();
        Frame();
    }
    EXPECT_EQ(hovered(), "Front");

    // A world-space sign comes under the pointer when the camera moves, and so does the answer
    // to "is the pointer over the UI".
    Camera* cam = MakeCamera();
    Canvas* world = UI::CreateCanvas("World UI", CanvasRenderMode::WorldSpace);
    world->SetWorldCamera(cam);
    world->transform()->SetPosition({0, 0, 0});
    world->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    Box("Sign", world->transform(), {0, 0}, {100, 100});
    Input::InjectMouseMove(10, 10);
    Frame();
    EXPECT_EQ(hovered(), "");
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    cam->transform()->SetPosition({3.1f, 4.7f, -10});
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    Frame();
    EXPECT_EQ(hovered(), "Sign");
    cam->SetOrthographicSize(0.5f);  // zoomed in on a spot beside the sign
    Frame();
    EXPECT_EQ(hovered(), "");
}
