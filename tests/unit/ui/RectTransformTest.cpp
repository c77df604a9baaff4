/*
 * Tests how anchors, pivot, size and anchored position become corners in the world, and how these
 * follow changes of screen, parent, transform and sprite. The first test runs a table of layouts
 * on two screen sizes, with expectations written in canvas units and converted to pixels by
 * ToScreen(). The others set up one small hierarchy each and compare it with numbers worked out by
 * hand. On an overlay canvas world units are screen pixels, so with the 640 by 960 screen the
 * canvas centre is (320, 480).
 */
#include <functional>
#include <vector>

#include "UIFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Two opposite corners are enough for an unrotated rect; the test combines their coordinates to
// get the other two.
struct Corners {
    Vec2 bl, tr;
};

// One layout case: the rect's settings and where its corners must land, in canvas units around the
// canvas centre, for a canvas of size cw × ch.
struct LayoutCase {
    const char* name;
    // sizeDelta is added to the span between the anchors, so it is the full size when they
    // coincide and a negative inset when they are apart. The anchored position places the pivot
    // relative to the anchors.
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    // A function of the canvas size, because a rect anchored to an edge moves or stretches with
    // the canvas.
    std::function<Corners(float cw, float ch)> expected;
};

// Built once, on the first call, and returned by reference. The test matches its elements to these
// entries by index, so the order must not change between calls. In "centred" the pivot sits at
// (10, 20) and half the size is (100, 50), giving (-90, -30) and (110, 70). In "stretched with
// insets" a sizeDelta of -40 takes 20 off either side, so a 640 wide canvas leaves x from -300 to
// 300.
const std::vector<LayoutCase>& Cases() {
    static const std::vector<LayoutCase> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {10, 20},
         [](float, float) { return Corners{{-90, -30}, {110, 70}}; }},
        {"top centre, pivot on its top edge", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {200, 100}, {0, -50},
         [](float, float ch) { return Corners{{-100, ch / 2 - 150}, {100, ch / 2 - 50}}; }},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {120, 60}, {20, 30},
         [](float cw, float ch) { return Corners{{-cw / 2 + 20, -ch / 2 + 30}, {-cw / 2 + 140, -ch / 2 + 90}}; }},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -100}, {0, 0},
         [](float cw, float ch) { return Corners{{-cw / 2 + 20, -ch / 2 + 50}, {cw / 2 - 20, ch / 2 - 50}}; }},
        {"top bar across the width", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0},
         [](float cw, float ch) { return Corners{{-cw / 2, ch / 2 - 80}, {cw / 2, ch / 2}}; }},
        {"right edge, pivot top-right", {1, 0.5f}, {1, 0.5f}, {1, 1}, {50, 50}, {-10, 0},
         [](float cw, float) { return Corners{{cw / 2 - 60, -50}, {cw / 2 - 10, 0}}; }},
    };
    return cases;
}

// Canvas units around the centre → screen pixels of an overlay canvas.
Vec3 ToScreen(Vec2 canvasPoint, float scale, int w, int h) {
    // Scaling comes before the shift to the screen centre, which is already in pixels. At scale
    // 1.125 on 720 by 1280, (110, 70) becomes (483.75, 718.75).
    return {canvasPoint.x * scale + w * 0.5f, canvasPoint.y * scale + h * 0.5f, 0};
}

}  // namespace

// The elements are created once and then checked on both screens, so the second pass also proves
// that an existing layout adapts to a new size.
TEST_F(UITest, AnchorsPivotsAndSizesOnA2to3AndA9to16Screen) {
    Canvas* canvas = UI::CreateCanvas("Canvas");
    std::vector<RectTransform*> rects;
    for (const LayoutCase& c : Cases()) {
        RectTransform* rt = UI::CreateElement(c.name, canvas->transform());
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        rects.push_back(rt);
    }
    // w and h are pixels, scale is pixels per canvas unit, and cw and ch are the resulting canvas
    // size. For 720 by 1280 the scale is 720 / 640 = 1.125 and the height 1280 / 1.125, about
    // 1137.8.
    struct ScreenCase {
        int w, h;
        float scale, cw, ch;
    };
    // The reference is matched by width: a taller screen gets a taller canvas, not a narrower one.
    for (ScreenCase s : {ScreenCase{640, 960, 1, 640, 960}, ScreenCase{720, 1280, 1.125f, 640, 1280 / 1.125f}}) {
        Screen::SetSize(s.w, s.h);
        EXPECT_NEAR(canvas->size().x, s.cw, 1e-3f);
        EXPECT_NEAR(canvas->size().y, s.ch, 1e-2f);
        EXPECT_NEAR(canvas->scaleFactor(), s.scale, 1e-5f);
        for (size_t i = 0; i < rects.size(); ++i) {
            const LayoutCase& c = Cases()[i];
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(s.w) + "x" + std::to_string(s.h));
            Corners want = c.expected(s.cw, s.ch);
            // The corners come clockwise from the bottom-left: bottom-left, top-left, top-right,
            // bottom-right.
            Vec3 got[4];
            rects[i]->GetWorldCorners(got);
            ExpectNear(got[0], ToScreen(want.bl, s.scale, s.w, s.h), "bottom-left", 0.05f);
            ExpectNear(got[1], ToScreen({want.bl.x, want.tr.y}, s.scale, s.w, s.h), "top-left", 0.05f);
            ExpectNear(got[2], ToScreen(want.tr, s.scale, s.w, s.h), "top-right", 0.05f);
            ExpectNear(got[3], ToScreen({want.tr.x, want.bl.y}, s.scale, s.w, s.h), "bottom-right", 0.05f);
            // The anchored position survives the canvas change.
            EXPECT_NEAR(rects[i]->anchoredPosition().x, c.anchored.x, 1e-3f);
            EXPECT_NEAR(rects[i]->anchoredPosition().y, c.anchored.y, 1e-3f);
        }
    }
}

TEST_F(UITest, MatchingByHeightKeepsTheHeight) {
    Canvas* canvas = UI::CreateCanvas("Canvas");
    canvas->SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    // A match of 1 scales by height alone: 1280 / 960 gives 4/3, so the width becomes 720 / (4/3)
    // = 540.
    canvas->SetMatchWidthOrHeight(1);
    Screen::SetSize(720, 1280);
    EXPECT_NEAR(canvas->size().y, 960, 1e-2f);
    EXPECT_NEAR(canvas->size().x, 540, 1e-2f);
    canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    // In this mode the factor is used directly and the reference size plays no part: 720 / 2 = 360
    // and 1280 / 2 = 640.
    canvas->SetScaleFactor(2);
    EXPECT_NEAR(canvas->size().x, 360, 1e-3f);
    EXPECT_NEAR(canvas->size().y, 640, 1e-3f);
}

TEST_F(UITest, ChildrenFollowTheirParentsRect) {
    Canvas* canvas = UI::CreateCanvas("Canvas");
    RectTransform* panel = UI::CreateElement("Panel", canvas->transform());
    panel->SetSizeDelta({400, 300});
    RectTransform* corner = UI::CreateElement("Corner", panel);
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({40, 40});
    corner->SetAnchoredPosition({-5, -5});
    Vec3 c[4];
    corner->GetWorldCorners(c);
    // Half the panel is (200, 150), and the corner's pivot sits 5 units in from it on both axes,
    // which gives (195, 145).
    ExpectNear(c[2], {320 + 195, 480 + 145, 0}, "top-right inside the panel");

    panel->SetSizeDelta({200, 100});
    corner->GetWorldCorners(c);
    ExpectNear(c[2], {320 + 95, 480 + 45, 0}, "follows the shrunken panel");

    // A stretched child spans the new size.
    RectTransform* fill = UI::CreateElement("Fill", panel);
    fill->Stretch();
    EXPECT_NEAR(fill->rect().w, 200, 1e-4f);
    EXPECT_NEAR(fill->rect().h, 100, 1e-4f);
    // Offsets are measured from the matching anchor corners, so a positive minimum and a negative
    // maximum both pull inwards. The width is 200 - 10 - 10 = 180 and the height 100 - 5 - 5 = 90.
    fill->SetOffsetMin({10, 5});
    fill->SetOffsetMax({-10, -5});
    EXPECT_NEAR(fill->rect().w, 180, 1e-4f);
    EXPECT_NEAR(fill->rect().h, 90, 1e-4f);
    fill->GetWorldCorners(c);
    ExpectNear(c[0], {320 - 90, 480 - 45, 0}, "inset bottom-left");

    // This replaces the horizontal placement made by the right-hand anchors. The panel's left edge
    // is at x 220, so the element now runs from 227 to 257.
    corner->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 7, 30);
    corner->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 320 - 100 + 7, 1e-3f);
    EXPECT_NEAR(c[2].x, 320 - 100 + 37, 1e-3f);
}

TEST_F(UITest, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas* canvas = UI::CreateCanvas("Canvas");
    RectTransform* bar = UI::CreateElement("Bar", canvas->transform());
    bar->SetAnchors({0.5f, 1}, {0.5f, 1});
    bar->SetAnchoredPosition({0, -100});
    EXPECT_NEAR(bar->transform()->position().y, 860, 1e-3f);

    // A tween or a script moving the object in world space.
    bar->transform()->SetPosition({320, 700, 0});
    // The anchored position is derived back from the world position: 700 lies 260 below the anchor
    // at the top edge, y 960.
    EXPECT_NEAR(bar->anchoredPosition().y, -260, 1e-3f);

    // On a taller screen it keeps its distance from the top edge it is anchored to.
    Screen::SetSize(640, 1136);
    // Brings the layout up to the new screen size before the position is read through the plain
    // transform.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(bar->transform()->position().y, 1136 - 260, 1e-2f);
}

TEST_F(UITest, AnElementMovedToAnotherParentKeepsItsAnchoredPosition) {
    Canvas* canvas = UI::CreateCanvas("Canvas");
    RectTransform* holder = UI::CreateElement("Holder", canvas->transform());
    holder->SetAnchors({0, 1}, {1, 1});
    holder->SetPivot({0.5f, 1});
    holder->SetSizeDelta({0, 200});

    // Built apart from the canvas (as a template would be), then attached keeping its local pose.
    GameObject* root = GameObject::Create("Entry root");
    RectTransform* entry = root->AddComponent<RectTransform>();
    entry->SetAnchors({0.5f, 1}, {0.5f, 1});
    entry->SetSizeDelta({100, 40});
    entry->SetAnchoredPosition({0, -20});
    // With false the local values are kept instead of the world position, so the anchors now
    // resolve against the holder. The holder's top is at y 960, and the entry's centre goes 20
    // below it, to 940.
    entry->transform()->SetParent(holder->transform(), false);
    Vec3 c[4];
    entry->GetWorldCorners(c);
    EXPECT_NEAR(c[1].y, 960, 1e-3f);  // its top touches the holder's top
    EXPECT_NEAR(c[0].y, 920, 1e-3f);
}

TEST_F(UITest, RotationAndScaleShapeTheWorldCorners) {
    Canvas* canvas = UI::CreateCanvas("Canvas");
    RectTransform* rt = UI::CreateElement("Turned", canvas->transform());
    rt->SetSizeDelta({100, 50});
    rt->transform()->SetLocalEulerAngles({0, 0, 90});
    rt->transform()->SetLocalScale({2, 2, 1});
    Vec3 c[4];
    rt->GetWorldCorners(c);
    // (-100, -50) turned a quarter counter-clockwise is (50, -100).
    ExpectNear(c[0], {370, 380, 0}, "bottom-left", 1e-2f);
    // The labels name the rect's own corners, not where they appear on screen. The top-right (100,
    // 50) turns to (-50, 100), so it ends up on the upper left.
    ExpectNear(c[2], {270, 580, 0}, "top-right", 1e-2f);
    // The turned box spans x 270 to 370 and y 380 to 580. This point lies above the unturned box,
    // which ends at y 530, so it is only hit if the rotation is applied.
    EXPECT_TRUE(UI::RectangleContainsScreenPoint(rt, {360, 560}, nullptr));
    EXPECT_FALSE(UI::RectangleContainsScreenPoint(rt, {420, 480}, nullptr));  // inside the unturned box only
    // The result is in the rect's own units, with rotation and scale undone: 50 pixels above the
    // centre turns back to (50, 0), and halving gives (25, 0).
    auto local = UI::ScreenPointToLocalPointInRectangle(rt, {320, 530}, nullptr);
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 25, 1e-3f);
    EXPECT_NEAR(local->y, 0, 1e-3f);
}

TEST_F(UITest, NativeSizeFollowsTheSpritesPixels) {
    Canvas* canvas = UI::CreateCanvas("Canvas");
    Image* img = UI::CreateImage("Icon", canvas->transform());
    img->rectTransform()->SetAnchors({0, 0}, {1, 1});
    auto tex = Texture::Create(64, 32, "icon");
    img->SetSprite(Sprite::Create(tex));
    img->SetNativeSize();
    // The anchors started out stretched. They must collapse to a point horizontally, or the width
    // would still depend on the parent.
    EXPECT_EQ(img->rectTransform()->anchorMax().x, img->rectTransform()->anchorMin().x);
    EXPECT_NEAR(img->rectTransform()->rect().w, 64, 1e-4f);
    EXPECT_NEAR(img->rectTransform()->rect().h, 32, 1e-4f);
    // The last argument of 50 doubles the native size: the same 64 pixels now give 128 units.
    img->SetSprite(Sprite::Create(tex, {0, 0, 64, 32}, {0.5f, 0.5f}, 50));
    img->SetNativeSize();
    EXPECT_NEAR(img->rectTransform()->rect().w, 128, 1e-4f);
    img->SetSprite(nullptr);
    img->SetNativeSize();  // nothing to size by
    EXPECT_NEAR(img->rectTransform()->rect().w, 128, 1e-4f);
}

TEST_F(UITest, CameraCanvasLivesInTheCamerasWorld) {
    MakeCamera({0, 0, -10}, 4.8f);
    Canvas* canvas = UI::CreateCanvas("Canvas", CanvasRenderMode::ScreenSpaceCamera);
    RectTransform* rt = UI::CreateElement("Box", canvas->transform());
    rt->SetAnchoredPosition({100, 0});
    Vec3 c[4];
    rt->GetWorldCorners(c);
    // The camera shows 9.6 world units over 960 canvas units, so one canvas unit is 0.01. The box
    // is 100 wide and centred at 100, which gives x from 0.5 to 1.5. The canvas lies planeDistance
    // in front of the camera.
    ExpectNear(c[0], {0.5f, -0.5f, -10 + canvas->planeDistance()}, "bottom-left");
    ExpectNear(c[2], {1.5f, 0.5f, -10 + canvas->planeDistance()}, "top-right");
    Camera* cam = canvas->eventCamera();
    ASSERT_NE(cam, nullptr);
    // The box's centre is at screen (420, 480), so the offset of (25, -10) pixels should come back
    // unchanged at scale 1.
    auto local = UI::ScreenPointToLocalPointInRectangle(rt, {420 + 25, 480 - 10}, cam);
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 25, 1e-2f);
    EXPECT_NEAR(local->y, -10, 1e-2f);
    Vec2 s = UI::WorldToScreenPoint(cam, rt->transform()->position());
    EXPECT_NEAR(s.x, 420, 1e-2f);
    EXPECT_NEAR(s.y, 480, 1e-2f);

    // 9:16: the canvas grows to 1137.8 units and still fills the camera's 9.6-unit height.
    Screen::SetSize(720, 1280);
    rt->GetWorldCorners(c);
    // The same 9.6 world units now hold about 1137.8 canvas units, so the 100 unit box shrinks
    // from 1 to about 0.844 in the world.
    EXPECT_NEAR(c[2].x - c[0].x, 100 * 9.6f / (1280 / 1.125f), 1e-4f);
    EXPECT_NEAR(canvas->size().y, 1280 / 1.125f, 1e-2f);
}
