/*
 * Draws small scenes with the software device and reads single pixels back, comparing them with
 * positions and colours worked out by hand. The fixture fixes the scale at 100 pixels per unit, so
 * world (x, y) lands on device (100 + 100x, 150 - 100y), with y growing downwards. Tests place
 * objects, call Frame, then sample; a sample taken before Frame would show the previous picture.
 * Other tests cover screenshots, resizing, malformed geometry and the window mode, which uses
 * plain TEST cases that start and shut down the renderer themselves.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <SDL.h>
#include <unistd.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextMesh.h"
#include "engine/render/WindowPlacement.h"

using namespace engine;

namespace {

// 200 × 300 pixels showing 2 × 3 units: 100 pixels per unit, world origin at device (100, 150).
class SoftwareRenderTest : public RenderTest {
protected:
    // The base SetUp must come first, as it starts the engine that the camera's object is created
    // in. A failed ASSERT here keeps the test body from running, so the bodies can use the device
    // without checking it.
    void SetUp() override {
        RenderTest::SetUp();
        ASSERT_TRUE(RenderSystem::Init(RenderMode::Software, 200, 300));
        MakeCamera({0, 0, -10}, 1.5f);
    }
    // A failed read gives -1 in each channel, which no expected colour comes near, so it fails the
    // check instead of passing as black.
    static Color Pixel(int x, int y) { return RenderSystem::device()->ReadPixel(x, y).value_or(Color(-1, -1, -1, -1)); }
    // Alpha is not compared. The default tolerance of 0.02 is about five steps of a byte channel,
    // enough for rounding in the blend.
    static void ExpectColor(int x, int y, Color c, const char* what, float tol = 0.02f) {
        Color p = Pixel(x, y);
        EXPECT_NEAR(p.r, c.r, tol) << what << " at " << x << "," << y;
        EXPECT_NEAR(p.g, c.g, tol) << what << " at " << x << "," << y;
        EXPECT_NEAR(p.b, c.b, tol) << what << " at " << x << "," << y;
    }
    // Creates the folder on each call, so a test can write its picture without any setup of its
    // own.
    static std::string OutPath(const std::string& file) {
        std::filesystem::create_directories(std::string(OV_BINARY_DIR) + "/render-test-output");
        return std::string(OV_BINARY_DIR) + "/render-test-output/" + file;
    }
};

const Color kRed{1, 0, 0, 1};
const Color kBlack{0, 0, 0, 1};

}  // namespace

TEST_F(SoftwareRenderTest, RedSpriteLandsWhereTheCameraPutsIt) {
    // 40×40 pixels = 0.4 units, centred at world (0.5, -0.5) = device (150, 200).
    MakeSprite("red", {0.5f, -0.5f, 0}, Solid(40, 40, kRed, "red"));
    Frame();
    // The sprite covers x 130 to 170 and y 180 to 220. The samples stay a few pixels off the
    // edges, so rounding at the border doesn't decide the result.
    ExpectColor(150, 200, kRed, "centre");
    ExpectColor(132, 182, kRed, "inside near a corner");
    ExpectColor(126, 200, kBlack, "left of it");
    ExpectColor(150, 224, kBlack, "below it");
    ExpectColor(100, 150, kBlack, "world origin");
}

TEST_F(SoftwareRenderTest, AlphaBlendingAndTint) {
    auto white = Solid(40, 40, Color::White(), "white");
    SpriteRenderer* half = MakeSprite("half", {-0.5f, 0, 0}, white);
    half->SetColor({1, 1, 1, 0.5f});
    SpriteRenderer* green = MakeSprite("green", {0.5f, 0, 0}, white);
    green->SetColor({0, 1, 0, 1});
    // A translucent red over an opaque blue.
    MakeSprite("blue", {0, 1, 1}, Solid(40, 40, {0, 0, 1, 1}, "blue"));
    // Its z of 0 is nearer to the camera at -10 than the blue sprite's 1, so it must be drawn
    // after it. The result is 0.25 of red plus 0.75 of the blue beneath; the other order would
    // leave plain blue.
    SpriteRenderer* over = MakeSprite("over", {0, 1, 0}, Solid(40, 40, kRed, "red"));
    over->SetColor({1, 1, 1, 0.25f});
    Frame();
    ExpectColor(50, 150, {0.5f, 0.5f, 0.5f, 1}, "half-transparent white over black");
    ExpectColor(150, 150, {0, 1, 0, 1}, "white tinted green");
    ExpectColor(100, 50, {0.25f, 0, 0.75f, 1}, "quarter red over blue");
}

TEST_F(SoftwareRenderTest, RotationAndScaleMoveThePixels) {
    // A 100×20 bar turned a quarter: tall and thin.
    SpriteRenderer* bar = MakeSprite("bar", {0, 0, 0}, Solid(100, 20, kRed, "bar"));
    bar->transform()->SetEulerAngles({0, 0, 90});
    // Scale applies before the turn: 100×20 becomes 100×40, then stands 40 wide and 100 tall. It
    // covers x 80 to 120, so 118 is inside only if the height was doubled, as without that the
    // edge would be at 110.
    bar->transform()->SetLocalScale({1, 2, 1});
    Frame();
    ExpectColor(100, 110, kRed, "along the turned bar");
    ExpectColor(118, 150, kRed, "inside the doubled width");
    ExpectColor(130, 150, kBlack, "past the doubled width");
}

TEST_F(SoftwareRenderTest, TurnedSpritesBlendLikeUprightOnes) {
    // Turned and scaled geometry takes the rasterizer; upright 1:1 copies take SDL's blitters.
    // Both must agree, and the two triangles of a translucent quad must not double up on their diagonal.
    MakeSprite("blue", {0, 0, 1}, Solid(200, 300, {0, 0, 1, 1}, "blue"));
    // Stands at device (50, 50) with no turn or scale, as the reference for the turned sprite,
    // which has the same texture and alpha.
    SpriteRenderer* upright = MakeSprite("upright", {-0.5f, 1, 0}, Solid(40, 40, kRed, "red"));
    upright->SetColor({1, 1, 1, 0.5f});
    SpriteRenderer* turned = MakeSprite("turned", {0, -0.5f, 0}, Solid(40, 40, kRed, "red"));
    turned->SetColor({1, 1, 1, 0.5f});
    turned->transform()->SetEulerAngles({0, 0, 30});
    // Makes the square 80 pixels wide, so its half diagonal is about 56 pixels and the samples up
    // to 25 from the centre stay well inside.
    turned->transform()->SetLocalScale({2, 2, 1});
    SpriteRenderer* tinted = MakeSprite("tinted", {0.6f, 1, 0}, Solid(20, 20, Color::White(), "white"));
    tinted->transform()->SetEulerAngles({0, 0, 45});
    tinted->SetColor({0, 1, 0, 1});
    SpriteRenderer* glow = MakeSprite("glow", {-0.6f, -1.1f, 0}, Solid(20, 20, {1, 0, 0, 0.5f}, "glow"));
    glow->transform()->SetEulerAngles({0, 0, 10});
    // Additive blending leaves what is beneath at full strength: red 1 times alpha 0.5 is added to
    // blue 1, giving (0.5, 0, 1). Alpha blending would have halved the blue.
    glow->SetBlendMode(BlendMode::Additive);
    Frame();
    // A pixel blended twice would come out at 0.75 red and 0.25 blue, far outside the tolerance,
    // so a doubled diagonal can't pass for this colour.
    Color mix{0.5f, 0, 0.5f, 1};
    ExpectColor(50, 50, mix, "upright half red over blue");
    ExpectColor(100, 200, mix, "turned half red over blue", 0.03f);
    // Along the turned quad's diagonal, through its centre (device (100, 200)).
    for (int k = -25; k <= 25; k += 5) {
        float a = (30 + 45) * kDeg2Rad;  // the diagonal of a square turned by 30 degrees
        int x = 100 + static_cast<int>(std::lround(k * std::cos(a)));
        // Subtracted because the angle is measured with y up while device rows grow downwards.
        int y = 200 - static_cast<int>(std::lround(k * std::sin(a)));
        ExpectColor(x, y, mix, "diagonal", 0.03f);
    }
    ExpectColor(160, 50, {0, 1, 0, 1}, "turned tint");
    ExpectColor(40, 260, {0.5f, 0, 1, 1}, "additive red on blue");
}

TEST_F(SoftwareRenderTest, ScrollWrapsTheTexture) {
    // Left half red, right half blue; scrolled by half a texture the halves swap.
    auto tex = Texture::Create(40, 40, "halves");
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) tex->SetPixel(x, y, x < 20 ? kRed : Color{0, 0, 1, 1});
    // The sprite covers x 80 to 120, one texel per pixel, so device x 90 shows texel 10, which is
    // red.
    SpriteRenderer* sr = MakeSprite("scroll", {0, 0, 0}, tex);
    Frame();
    ExpectColor(90, 150, kRed, "unscrolled left");
    // Half a texture is 20 texels. Device x 90 then reads texel 30, blue, and x 110 reads texel
    // 50, which wraps to 10, red.
    sr->material().SetFloat("_ScrollX", 0.5f);
    Frame();
    ExpectColor(90, 150, {0, 0, 1, 1}, "scrolled left");
    ExpectColor(110, 150, kRed, "scrolled right");
    // Changed from 0.5 to -1.5, a shift of exactly two textures, so the picture must not change.
    // The negative value checks that wrapping doesn't just cut off the whole part and keep the
    // sign.
    sr->material().SetFloat("_ScrollX", -1.5f);  // same as +0.5 after wrapping
    Frame();
    ExpectColor(90, 150, {0, 0, 1, 1}, "negative scroll");
}

TEST_F(SoftwareRenderTest, ClipParametersCutTheSprite) {
    SpriteRenderer* sr = MakeSprite("clipped", {0, 0, 0}, Solid(200, 300, kRed, "full"));
    // Keep the left half and the upper two thirds of the screen (0..1 units, origin bottom-left).
    sr->material().SetFloat("_ClipLeft", 0.0f);
    // On this 200 × 300 screen the clip keeps x below 100, and with the bottom at one third it
    // keeps device y above the line at 200.
    sr->material().SetFloat("_ClipRight", 0.5f);
    sr->material().SetFloat("_ClipBottom", 1.0f / 3.0f);
    sr->material().SetFloat("_ClipTop", 1.0f);
    Frame();
    ExpectColor(50, 50, kRed, "inside");
    ExpectColor(150, 50, kBlack, "right of the clip");
    ExpectColor(50, 250, kBlack, "below the clip");
    // Other renderers are not clipped.
    MakeSprite("free", {0.5f, -1, 0}, Solid(20, 20, {0, 1, 0, 1}, "green"));
    // The green sprite at device (150, 250) lies both right of the clip and below it, so it would
    // vanish if the first sprite's clip stayed set for the next draw.
    Frame();
    ExpectColor(150, 250, {0, 1, 0, 1}, "unclipped neighbour");
}

TEST_F(SoftwareRenderTest, LineAndTextDraw) {
    GameObject* go = GameObject::Create("aim");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{-1, -1, 0}, {1, -1, 0}});
    // 0.1 units is 10 pixels, so the line covers rows 245 to 255 and the sample at 250 is on its
    // middle.
    line->SetWidth(0.1f, 0.1f);
    line->SetColor({1, 1, 0, 1});
    GameObject* label = GameObject::Create("label");
    label->transform()->SetPosition({0, 1, 0});
    auto* text = label->AddComponent<TextMesh>();
    text->SetText("88");
    text->SetFontSize(40);
    text->SetCharacterSize(0.1f);  // 40 font pixels = 0.4 units = 40 screen pixels here
    text->SetAnchor(TextAnchor::MiddleCenter);
    text->SetColor({0, 1, 1, 1});
    Frame();
    ExpectColor(100, 250, {1, 1, 0, 1}, "line");
    Bounds b = text->bounds();
    EXPECT_NEAR(b.center.x, 0, 0.02f);
    // The two digits at 40 font pixels should be around 0.4 units tall. The range is wide because
    // the exact height depends on the font's metrics.
    EXPECT_GT(b.size().y, 0.3f);
    EXPECT_LT(b.size().y, 0.6f);
    // Counts cyan pixels around the label's centre at (100, 50) instead of checking fixed ones, as
    // the shape of the glyphs depends on the font. The thresholds leave out edge pixels softened
    // against the black.
    int cyan = 0;
    for (int y = 25; y < 75; ++y)
        for (int x = 70; x < 130; ++x) {
            Color p = Pixel(x, y);
            if (p.g > 0.8f && p.b > 0.8f && p.r < 0.2f) ++cyan;
        }
    EXPECT_GT(cyan, 40);
    EXPECT_TRUE(RenderSystem::Screenshot(OutPath("line-and-text.png")));
}

TEST_F(SoftwareRenderTest, WorldTextMixesScriptsAndTags) {
    GameObject* label = GameObject::Create("label");
    label->transform()->SetPosition({0, 0, 0});
    label->transform()->SetEulerAngles({0, 0, 15});
    auto* text = label->AddComponent<TextMesh>();
    // Mixes a line break, a CJK word in a colour tag, bold text and a smaller size, so layout has
    // to join runs of different styles on several lines.
    text->SetText("Level 12\n<color=#ff8000>关卡</color> <b>bold</b>\n<size=20>small</size>");
    text->SetFontSize(32);
    text->SetCharacterSize(0.1f);
    text->SetAnchor(TextAnchor::MiddleCenter);
    text->SetAlignment(TextAlignment::Center);
    Frame();
    ASSERT_TRUE(RenderSystem::Screenshot(OutPath("world-text.png")));
    // Orange pixels from the CJK line exist.
    int orange = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 200; ++x) {
            Color p = Pixel(x, y);
            // The tag's colour is (1, 0.5, 0). The limit on blue rejects the white text of the
            // other runs, so only the tagged word can add to the count.
            if (p.r > 0.8f && p.g > 0.35f && p.g < 0.65f && p.b < 0.2f) ++orange;
        }
    EXPECT_GT(orange, 30);
}

TEST_F(SoftwareRenderTest, ScreenshotWritesAPngThatReadsBack) {
    MakeSprite("red", {0.5f, -0.5f, 0}, Solid(40, 40, kRed, "red"));
    SpriteRenderer* half = MakeSprite("half", {-0.5f, 0.5f, 0}, Solid(40, 40, Color::White(), "white"));
    half->SetColor({0, 1, 0, 0.5f});
    DebugOverlay::SetText("<color=yellow>fps: 60</color>");
    Frame();
    // The overlay text is static and would otherwise show in the frames of later tests. The frame
    // with it is already drawn, so the screenshot still holds it.
    DebugOverlay::SetText("");
    std::string path = OutPath("scene.png");
    ASSERT_TRUE(RenderSystem::Screenshot(path));
    auto shot = Texture::LoadFile(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 200);
    EXPECT_EQ(shot->height(), 300);
    // The file is sampled at the same positions as the device, so a picture written upside down
    // would fail: the red sprite is low on the right, the green one high on the left.
    Color red = shot->GetPixel(150, 200);
    EXPECT_NEAR(red.r, 1, 0.02f);
    EXPECT_NEAR(red.g, 0, 0.02f);
    // White tinted green at half alpha over black leaves 0.5 green and no red.
    Color green = shot->GetPixel(50, 100);
    EXPECT_NEAR(green.g, 0.5f, 0.03f);
    EXPECT_NEAR(green.r, 0, 0.02f);
}

TEST_F(SoftwareRenderTest, ScreenshotToABadPathFailsWithALog) {
    Frame();
    LogCapture cap;
    // The failure must be reported both ways, by the return value and by an error in the log.
    EXPECT_FALSE(RenderSystem::Screenshot("/nonexistent-dir/x/shot.png"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Render:Cannot write screenshot"));
}

TEST_F(SoftwareRenderTest, ResizeFollowsTheWindow) {
    // The size differs from the 200 × 300 of SetUp, so the new centre (150, 150) proves that the
    // camera and the device both follow. TearDown puts the screen size back.
    RenderSystem::OnWindowResized(300, 300);
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(RenderSystem::device()->width(), 300);
    MakeSprite("red", {0, 0, 0}, Solid(20, 20, kRed, "red"));
    Frame();
    ExpectColor(150, 150, kRed, "centre after resize");
    // A size with a zero or negative side must leave the last good one in place.
    RenderSystem::OnWindowResized(0, -3);  // ignored
    EXPECT_EQ(Screen::width(), 300);
}

// The dummy video driver has no real display, so opening a window must fail with a logged error
// and leave the renderer uninitialised, able to start again in another mode.
TEST(RenderSystemModes, WindowWithoutDisplayFailsCleanly) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied before setenv, because changing the variable may invalidate the pointer getenv gave.
    // From then on the pointer only tells whether the variable was set.
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    {
        LogCapture cap;
        EXPECT_FALSE(RenderSystem::Init(RenderMode::Window, 640, 960));
        EXPECT_FALSE(RenderSystem::IsInitialized());
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "Render:"));
    }
    // The program falls back to drawing off screen.
    EXPECT_TRUE(RenderSystem::Init(RenderMode::Software, 640, 960));
    EXPECT_TRUE(RenderSystem::IsInitialized());
    RenderSystem::Shutdown();
    // A variable that was not set is removed again instead of being left empty, so later tests see
    // the environment as it was.
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

// Opens a real window, so it runs only when asked (ORBVORTEX_TEST_WINDOW=1) on a display, e.g.
//   ORBVORTEX_TEST_WINDOW=1 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a unit_render --gtest_filter='*Window*'
// (GL drivers and D-Bus keep allocations until exit, which the leak checker would report).
namespace {

// Empty when a window may be opened here, else why not.
std::string NoWindowReason() {
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* wanted = std::getenv("ORBVORTEX_TEST_WINDOW");
    // Asked first, so a normal run skips with this reason whether or not there is a display.
    if (!wanted || std::string(wanted) != "1") return "window test not requested";
    if (!display || !*display || (driver && std::string(driver) == "dummy")) return "no display";
    return "";
}

}  // namespace

TEST(RenderSystemModes, WindowDrawsAndReadsBackWithADisplay) {
    if (std::string why = NoWindowReason(); !why.empty()) GTEST_SKIP() << why;
    Engine::Init({.headless = false});
    ASSERT_TRUE(RenderSystem::Init(RenderMode::Window, 200, 300));
    EXPECT_NE(RenderSystem::sdlWindow(), nullptr);
    // Compared with the device instead of with 200, since the window may not get exactly the size
    // asked for.
    EXPECT_EQ(Screen::width(), RenderSystem::device()->width());
    GameObject* camGo = GameObject::Create("cam");
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>()->SetOrthographicSize(1.5f);
    auto tex = Texture::Create(40, 40, "red");
    tex->Fill({1, 0, 0, 1});
    GameObject* go = GameObject::Create("red");
    go->transform()->SetEulerAngles({0, 0, 20});
    go->AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(tex));
    std::filesystem::create_directories(std::string(OV_BINARY_DIR) + "/render-test-output");
    std::string path = std::string(OV_BINARY_DIR) + "/render-test-output/window.png";
    // A picture left by an earlier run would otherwise be loaded below even if this run wrote
    // none.
    std::filesystem::remove(path);
    // In window mode this call only asks for the picture, so it comes before Step. In the software
    // tests it follows the frame and writes what is already drawn.
    ASSERT_TRUE(RenderSystem::Screenshot(path));  // taken when the frame is presented
    Engine::Step(1.0f / 60.0f);
    auto shot = Texture::LoadFile(path);
    ASSERT_TRUE(shot);
    Color c = shot->GetPixel(RenderSystem::device()->width() / 2, RenderSystem::device()->height() / 2);
    EXPECT_NEAR(c.r, 1, 0.02f);
    EXPECT_NEAR(c.g, 0, 0.02f);
    Engine::Shutdown();
    EXPECT_FALSE(RenderSystem::IsInitialized());  // the engine's shutdown closes the window
}

// Full screen and back, as F11 does: the window takes the display's size and then its own again (also
// with no window manager to restore it), and the placement kept for the next run is the window's,
// marked full screen while it is.
TEST(RenderSystemModes, WindowGoesFullScreenAndBackAndKeepsItsPlacement) {
    if (std::string why = NoWindowReason(); !why.empty()) GTEST_SKIP() << why;
    Engine::Init({.headless = false});
    RenderConfig config;
    config.accelerated = false;
    config.placement = WindowPlacement{.x = 40, .y = 50, .hasPosition = true, .width = 400, .height = 600};
    ASSERT_TRUE(RenderSystem::Init(config));
    // Window changes reach the program as events that may arrive some frames later, so a few steps
    // run before the state is read.
    auto settle = [] {
        for (int i = 0; i < 10; ++i) Engine::Step(1.0f / 60.0f);
    };
    settle();
    std::optional<WindowPlacement> windowed = RenderSystem::windowPlacement();
    ASSERT_TRUE(windowed);
    EXPECT_EQ(windowed->width, 400);
    EXPECT_EQ(windowed->height, 600);
    EXPECT_FALSE(windowed->fullscreen);

    RenderSystem::ToggleFullscreen();
    settle();
    std::optional<WindowPlacement> full = RenderSystem::windowPlacement();
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->fullscreen);
    // Full screen must not overwrite the remembered 400 × 600, or leaving it would have no size to
    // go back to.
    EXPECT_EQ(full->width, 400) << "the window's own size is what the next run restores";
    int w = 0, h = 0;
    SDL_GetWindowSize(RenderSystem::sdlWindow(), &w, &h);
    EXPECT_GT(w * h, 400 * 600) << "the window fills the display";

    // The process id in the name keeps test processes that run at the same time from sharing the
    // file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("ov-window-" + std::to_string(::getpid()) + ".json");
    ASSERT_TRUE(full->Save(file));
    WindowPlacement loaded = WindowPlacement::Load(file);
    std::filesystem::remove(file);
    EXPECT_TRUE(loaded.fullscreen);
    // Compared with the position reported while windowed, not with the 40 and 50 asked for,
    // because a window manager may move the window.
    EXPECT_EQ(loaded.x, windowed->x);
    EXPECT_EQ(loaded.y, windowed->y);

    RenderSystem::ToggleFullscreen();
    settle();
    std::optional<WindowPlacement> back = RenderSystem::windowPlacement();
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->fullscreen);
    EXPECT_EQ(back->width, 400);
    EXPECT_EQ(back->height, 600);
    // Asks SDL as well, since the placement could report the right size while the real window kept
    // the display's.
    SDL_GetWindowSize(RenderSystem::sdlWindow(), &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 600);
    Engine::Shutdown();
}

// Drives the device directly, without camera or sprites, because the helpers would not produce
// such vertices. Finishing without a crash is half the test; the other half is that the picture
// stays black.
TEST_F(SoftwareRenderTest, GarbageGeometryIsDroppedNotFatal) {
    RenderDevice& dev = *RenderSystem::device();
    auto tex = Solid(4, 4, kRed, "red");
    const float nan = std::nanf(""), inf = INFINITY;
    Vertex bad[6] = {{{nan, 0}, {}, {0, 0}}, {{10, 10}, {}, {1, 0}}, {{0, 10}, {}, {1, 1}},
                     {{1e30f, -1e30f}, {}, {0, 0}}, {{inf, 5}, {}, {1e30f, 0}}, {{3, 3}, {}, {0, nan}}};
    // The first triangle has indices 7 and -1, outside the six vertices. The second has valid
    // indices but points at huge, infinite and NaN values, so checking the indices alone would not
    // be enough.
    const int wild[6] = {0, 7, -1, 3, 4, 5};
    dev.BeginFrame(Color::Black());
    dev.DrawGeometry(tex.get(), bad, 6, nullptr, 0, BlendMode::Alpha);
    dev.DrawGeometry(tex.get(), bad, 6, wild, 6, BlendMode::Additive);
    // No texture and negative counts, which must be taken as nothing to draw.
    dev.DrawGeometry(nullptr, bad, -4, wild, -1, BlendMode::None);
    dev.SetClipRect(Rect{50, 50, -10, 20});
    // Two vertices make no triangle, and the clip set just before has a negative width.
    dev.DrawGeometry(tex.get(), bad + 1, 2, nullptr, 0, BlendMode::Alpha);
    // Lifts the clip again so it can't hide anything drawn up to Present.
    dev.SetClipRect(std::nullopt);
    dev.Present();
    ExpectColor(5, 5, kBlack, "nothing drawn");
}
