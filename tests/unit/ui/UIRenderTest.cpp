/*
 * Draws UI scenes with the software renderer and checks the resulting pixels. A test builds its
 * camera and canvas, runs a frame so that there is something to read, then probes single points or
 * counts differing pixels in a box. At the 640×960 window one canvas unit is one pixel, so probe
 * coordinates follow directly from the rects; the last test enlarges the window and reads the
 * device itself. Some scenes also save screenshots under the build directory.
 */
#include <cmath>
#include <filesystem>

#include "UIFixture.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

class UIRenderTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The size must match the screen size set by the base SetUp. A failed assertion here keeps
        // the test body from running, so no test reads from a missing device. The base TearDown
        // shuts the renderer down.
        ASSERT_TRUE(RenderSystem::Init(RenderMode::Software, 640, 960));
    }
    // Valid for a 960-high window: y = 0 reads device row 959. A pixel that can't be read comes
    // back as -1 in every channel, which matches no expected colour.
    static Color Pixel(int x, int y) {
        // Screen y counts up from the bottom; the device counts down from the top.
        return RenderSystem::device()->ReadPixel(x, 959 - y).value_or(Color(-1, -1, -1, -1));
    }
    static void ExpectColor(int x, int y, Color c, const char* what, float tol = 0.03f) {
        Color p = Pixel(x, y);
        EXPECT_NEAR(p.r, c.r, tol) << what << " at " << x << "," << y;
        EXPECT_NEAR(p.g, c.g, tol) << what << " at " << x << "," << y;
        EXPECT_NEAR(p.b, c.b, tol) << what << " at " << x << "," << y;
    }
    // Pixels in a screen box that differ clearly from `background`.
    static int InkIn(int x0, int y0, int x1, int y1, Color background) {
        // The upper bounds are exclusive. Keep the box inside the window, because an unreadable
        // pixel returns -1 and would count as ink.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Color p = Pixel(x, y);
                // The three channel differences are summed, so faint shades are ignored: white
                // against kPanel gives 0.07 + 0.05 + 0.02 = 0.14 and is not ink, while kRim
                // against it gives 1.71.
                if (std::fabs(p.r - background.r) + std::fabs(p.g - background.g) + std::fabs(p.b - background.b) > 0.3f)
                    ++n;
            }
        return n;
    }
    static std::string OutPath(const std::string& file) {
        std::filesystem::create_directories(std::string(OV_BINARY_DIR) + "/ui-test-output");
        return std::string(OV_BINARY_DIR) + "/ui-test-output/" + file;
    }
    // A rounded panel with a 3-pixel darker rim, for nine-slicing with 12-pixel borders.
    static std::shared_ptr<Sprite> PanelSprite(Color fill, Color rim) {
        const int n = 48, radius = 12;
        auto tex = Texture::Create(n, n, "panel");
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Clamping the pixel centre to the inner square 12..36 makes d the distance from
                // that square, which rounds the corners and leaves the sides straight. On the
                // middle row, x = 2 gives 12 - 2.5 = 9.5, over 9, so rim; x = 3 gives 8.5, so
                // fill. Pixel (0, 0) gives about 16.3, over 12, so clear.
                float cx = std::clamp(static_cast<float>(x) + 0.5f, float(radius), float(n - radius));
                float cy = std::clamp(static_cast<float>(y) + 0.5f, float(radius), float(n - radius));
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                Color c = d > radius ? Color::Clear() : d > radius - 3 ? rim : fill;
                tex->SetPixel(x, y, c);
            }
        // The borders equal the corner radius, so each curve lies wholly in a corner slice and
        // slicing does not stretch it.
        return Sprite::Create(tex, {0, 0, n, n}, {0.5f, 0.5f}, 100, {12, 12, 12, 12});
    }
};

const Color kBackdrop{0.05f, 0.10f, 0.20f, 1};
const Color kPanel{0.93f, 0.95f, 0.98f, 1};
const Color kRim{0.20f, 0.35f, 0.60f, 1};
const Color kButton{0.30f, 0.70f, 0.40f, 1};

}  // namespace

TEST_F(UIRenderTest, PanelWithImageButtonAndBilingualText) {
    MakeCamera()->SetBackgroundColor(kBackdrop);
    UI::CreateEventSystem();
    Canvas* canvas = UI::CreateCanvas("Canvas");
    Transform* root = canvas->transform();

    Image* panel = UI::CreateImage("Panel", root, PanelSprite(kPanel, kRim));
    // Centred on the screen, the panel covers x 60..580 and y 160..800; the probes below are
    // measured from these edges.
    panel->rectTransform()->SetSizeDelta({520, 640});

    Text* title = UI::CreateText("Title", panel->transform(), "<b>Level 12</b> complete!", 36, kRim);
    // Anchored across the panel's top edge, so the width delta of -40 means 520 - 40 = 480. With
    // the pivot at the top, an offset of -24 puts the title at y 726..776, the box its ink is
    // counted in.
    title->rectTransform()->SetAnchors({0, 1}, {1, 1});
    title->rectTransform()->SetPivot({0.5f, 1});
    title->rectTransform()->SetSizeDelta({-40, 50});
    title->rectTransform()->SetAnchoredPosition({0, -24});
    title->SetAlignment(TextAnchor::MiddleCenter);

    Text* cn = UI::CreateText("Chinese", panel->transform(), "恭喜过关！<color=#E0A000>三颗星</color>", 30,
                              {0.15f, 0.15f, 0.2f, 1});
    cn->rectTransform()->SetAnchors({0, 1}, {1, 1});
    cn->rectTransform()->SetPivot({0.5f, 1});
    cn->rectTransform()->SetSizeDelta({-40, 44});
    cn->rectTransform()->SetAnchoredPosition({0, -80});
    cn->SetAlignment(TextAnchor::MiddleCenter);

    // An icon: a red disc, kept round inside a wide rect.
    auto disc = Texture::Create(64, 64, "disc");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            disc->SetPixel(x, y, std::hypot(x - 31.5f, y - 31.5f) < 30 ? Color{0.9f, 0.2f, 0.2f, 1} : Color::Clear());
    Image* icon = UI::CreateImage("Icon", panel->transform(), Sprite::Create(disc));
    icon->rectTransform()->SetSizeDelta({200, 120});
    icon->rectTransform()->SetAnchoredPosition({0, 70});
    // The square disc shrinks to 120×120 within the 200×120 rect, covering x 260..380. The probe
    // at x = 400 is inside the rect but beside the disc, so the panel must show there.
    icon->SetPreserveAspect(true);

    Text* body = UI::CreateText("Body", panel->transform(),
                                "Wrapped text keeps inside its box and lines up on the left. 中文也会换行显示。", 22,
                                {0.2f, 0.2f, 0.25f, 1});
    body->rectTransform()->SetSizeDelta({440, 90});
    body->rectTransform()->SetAnchoredPosition({0, -40});
    body->SetLineSpacing(1.1f);

    Button* next = UI::CreateButton("Next", panel->transform(), "Next 下一关", PanelSprite(kButton, {0.15f, 0.45f, 0.25f, 1}));
    RectTransform* nrt = next->GetComponent<RectTransform>();
    nrt->SetAnchors({0.5f, 0}, {0.5f, 0});
    nrt->SetSizeDelta({240, 64});
    nrt->SetAnchoredPosition({0, 70});
    // The label is a child object named "Text", created along with the button.
    Text* label = next->transform()->Find("Text")->gameObject()->GetComponent<Text>();
    label->SetFontSize(28);
    label->SetColor(Color::White());

    Slider* slider = UI::CreateSlider("Progress", panel->transform());
    slider->GetComponent<RectTransform>()->SetSizeDelta({300, 24});
    slider->GetComponent<RectTransform>()->SetAnchoredPosition({0, -130});
    slider->SetValue(0.6f);
    slider->SetInteractable(false);

    InputField* field = UI::CreateInputField("Name", panel->transform(), "输入关卡名称");
    // The field covers x 110..310 and the drop-down x 330..530, both at y 277..313; the clicks and
    // ink boxes further down use these numbers.
    field->GetComponent<RectTransform>()->SetSizeDelta({200, 36});
    field->GetComponent<RectTransform>()->SetAnchoredPosition({-110, -185});
    field->GetComponent<Image>()->SetColor({0.85f, 0.88f, 0.93f, 1});
    Dropdown* kinds = UI::CreateDropdown("Kind", panel->transform(), {"彩球", "冰球", "石头"});
    kinds->GetComponent<RectTransform>()->SetSizeDelta({200, 36});
    kinds->GetComponent<RectTransform>()->SetAnchoredPosition({110, -185});
    kinds->GetComponent<Image>()->SetColor({0.85f, 0.88f, 0.93f, 1});

    Frame();
    ASSERT_TRUE(RenderSystem::Screenshot(OutPath("panel.png")));

    ExpectColor(10, 10, kBackdrop, "backdrop outside the panel");
    // Ten pixels in from the left edge at x = 60: beyond the 3-pixel rim but still within the
    // 12-pixel border slice.
    ExpectColor(320 - 250, 480, kPanel, "panel inside its rim");
    ExpectColor(320 - 259, 480, kRim, "nine-sliced rim keeps its width");
    // This pixel's centre is 1.5 from both panel edges, so 10.5 from the corner's centre on each
    // axis: about 14.8, outside the radius of 12.
    ExpectColor(61, 798, kBackdrop, "rounded corner stays clear");
    // The button's centre is at y = 230; 25 above it stays clear of the label and of the rim,
    // which begins 29 above.
    ExpectColor(320, 480 - 320 + 70 + 25, kButton, "button face");
    ExpectColor(320, 550, {0.9f, 0.2f, 0.2f, 1}, "icon centre");
    ExpectColor(320 + 80, 550, kPanel, "preserved aspect leaves the sides clear");
    EXPECT_GT(InkIn(80, 726, 560, 776, kPanel), 200) << "English title drawn";
    EXPECT_GT(InkIn(80, 676, 560, 720, kPanel), 200) << "Chinese line drawn";
    EXPECT_GT(InkIn(100, 395, 540, 485, kPanel), 300) << "wrapped body drawn";
    ExpectColor(320 - 150 + 15, 350, {0.35f, 0.6f, 0.95f, 1}, "slider fill");

    // Typing into the field and opening the list.
    Click(210, 295);
    // The click must come first, since text injected without focus is not taken; the frame
    // afterwards delivers the text to the field.
    Input::InjectText("Level 7");
    Frame();
    ASSERT_TRUE(field->isFocused());
    ASSERT_TRUE(RenderSystem::Screenshot(OutPath("field-focused.png")));
    // Pressing the drop-down takes focus from the field, so the text check below also shows that
    // the typed value survives the end of editing.
    Click(430, 295);
    Move(400, 295 - 36 - 18);  // over the second option
    ASSERT_TRUE(kinds->isExpanded());
    ASSERT_TRUE(RenderSystem::Screenshot(OutPath("panel-open.png")));
    EXPECT_EQ(field->text(), "Level 7");
    EXPECT_GT(InkIn(110, 277, 310, 313, {0.85f, 0.88f, 0.93f, 1}), 100) << "typed text drawn";
    EXPECT_GT(InkIn(330, 277 - 36 * 3, 530, 277, Color::White()), 100) << "open list drawn";
}

TEST_F(UIRenderTest, CanvasGroupAlphaMasksAndTransitionTint) {
    MakeCamera()->SetBackgroundColor(Color::Black());
    Canvas* canvas = UI::CreateCanvas("Canvas");
    Image* a = Box("Faded", canvas->transform(), {-200, 0}, {100, 100});
    a->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* b = Box("Clipped", canvas->transform(), {0, 0}, {100, 100});
    b->gameObject()->AddComponent<RectMask2D>();
    // Centred on the mask's right edge, Inner would span x 320..420, but the mask ends at x = 370.
    // The probes at 360 and 380 fall on either side of that cut.
    Image* inner = Box("Inner", b->transform(), {50, 0}, {100, 40});
    inner->SetColor({1, 0, 0, 1});
    Image* c = Box("Tinted", canvas->transform(), {200, 0}, {100, 100});
    c->SetColor({0, 1, 0, 1});
    c->SetTransitionColor({0.5f, 0.5f, 0.5f, 1});
    Frame();
    ExpectColor(120, 480, {0.5f, 0.5f, 0.5f, 1}, "half-transparent white");
    ExpectColor(360, 480, {1, 0, 0, 1}, "inner inside the mask");
    ExpectColor(380, 480, Color::Black(), "inner past the mask");
    ExpectColor(520, 480, {0, 0.5f, 0, 1}, "transition tint × colour");
}

TEST_F(UIRenderTest, CameraCanvasSortsWithTheWorld) {
    Camera* cam = MakeCamera();
    cam->SetBackgroundColor(Color::Black());
    Canvas* canvas = UI::CreateCanvas("Canvas", CanvasRenderMode::ScreenSpaceCamera);
    Image* ui = Box("UI", canvas->transform(), {0, 0}, {400, 400});
    ui->SetColor({0, 0, 1, 1});
    auto red = Texture::Create(50, 50, "red");
    red->Fill({1, 0, 0, 1});
    auto green = Texture::Create(50, 50, "green");
    green->Fill({0, 1, 0, 1});
    // Nearer than the canvas plane (z −5): drawn over the UI; farther: hidden behind it.
    GameObject* near = GameObject::Create("Near");
    // The default camera shows 9.6 world units over 960 pixels, so x = -0.5 lands at pixel 320 -
    // 50 = 270. Both sprites lie within the UI box, x 120..520, so depth decides what shows.
    near->transform()->SetPosition({-0.5f, 0, -6});
    near->AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(red));
    GameObject* far = GameObject::Create("Far");
    far->transform()->SetPosition({0.5f, 0, 0});
    far->AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(green));
    Frame();
    ExpectColor(270, 480, {1, 0, 0, 1}, "near sprite over the canvas");
    ExpectColor(370, 480, {0, 0, 1, 1}, "far sprite under the canvas");
    ExpectColor(100, 480, Color::Black(), "outside the UI box");
}

TEST_F(UIRenderTest, TextIsLaidOutAtTheWindowsPixelSize) {
    // Half as big again as the reference: one canvas unit is 1.5 pixels.
    RenderSystem::OnWindowResized(960, 1440);
    MakeCamera()->SetBackgroundColor(Color::Black());
    Canvas* canvas = UI::CreateCanvas("Canvas");
    Text* t = UI::CreateText("Label", canvas->transform(), "Sharp <size=40>text</size> 清晰", 24, Color::White());
    t->rectTransform()->SetSizeDelta({400, 60});
    t->SetAlignment(TextAnchor::MiddleCenter);
    Frame();
    ASSERT_TRUE(RenderSystem::Screenshot(OutPath("scaled-text.png")));
    // The ink spans about 1.5 × its reference height; glyph edges are not stretched from 24-pixel bitmaps.
    RenderDevice* dev = RenderSystem::device();
    // Rows are read straight from the device, top down, because Pixel assumes a height of 960. The
    // columns 180..780 are the 400-unit rect at 1.5 pixels per unit, centred in 960. One bright
    // pixel marks a row as inked; top stays -1 if none is found.
    int top = -1, bottom = -1;
    for (int y = 0; y < 1440; ++y)
        for (int x = 180; x < 780; ++x)
            if (dev->ReadPixel(x, y).value_or(Color::Black()).r > 0.5f) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    ASSERT_GE(top, 0);
    // The size-40 word sets the height: 1.5 × 40 × 0.95 = 57, so 45 to 69 passes. Without the
    // scaling it would be about 38 and fail.
    EXPECT_NEAR(bottom - top, 1.5f * 40 * 0.95f, 12);
}
