// The generated pictures the ball and field code depend on: names, sizes and colours.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The build supplies the resource folder as a macro; picture names below are relative to it and
// leave out the extension.
const std::string kRes = OV_RESOURCE_DIR;

// A width of 0 marks a picture that failed to load. Copies share one surface, which is released
// with the last of them.
struct Png {
    int width = 0, height = 0;
    std::shared_ptr<cairo_surface_t> surface;
    // Straight (not premultiplied) RGBA of one pixel, 0..255.
    std::array<int, 4> At(int x, int y) const {
        // Cairo requires a flush before its pixel memory is read directly. Callers must pass a
        // position inside a loaded picture, since nothing here checks the range.
        cairo_surface_flush(surface.get());
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        // Rows are stepped by the stride, which may be larger than width * 4. Each pixel is one
        // native-endian 32-bit value with alpha in the top byte.
        const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        const int a = static_cast<int>(p >> 24);
        // Undoes cairo's premultiplied alpha: a stored 64 at alpha 128 gives 64 * 255 / 128 =
        // 127.5, rounded to 128. Alpha 0 returns 0 to avoid dividing by zero.
        auto un = [a](uint32_t c) { return a == 0 ? 0 : static_cast<int>(std::lround(c * 255.0 / a)); };
        return {un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), a};
    }
};

Png Load(const std::string& path) {
    Png png;
    cairo_surface_t* s = cairo_image_surface_create_from_png((kRes + "/" + path + ".png").c_str());
    // Cairo returns an error surface rather than null on failure, so ownership is taken before the
    // status check and the early return releases it too.
    png.surface.reset(s, cairo_surface_destroy);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return png;
    png.width = cairo_image_surface_get_width(s);
    png.height = cairo_image_surface_get_height(s);
    return png;
}

struct RefColor {
    const char* name;
    int r, g, b;
};

// Colour enumeration members with their reference colours.
const std::vector<RefColor> kColors = {
    {"Rand", 0, 0, 0},        {"Green", 99, 208, 72},   {"Red", 255, 67, 89},    {"Purple", 121, 72, 241},
    {"Yellow", 239, 236, 78}, {"DeepBlue", 26, 56, 191}, {"Blue", 59, 148, 235}, {"Brown", 119, 81, 85},
    {"Orange", 240, 134, 51}, {"Pink", 242, 193, 192},  {"White", 255, 255, 255},
};

TEST(PictureContent, BallBodiesShowTheReferenceColourAtTheLatticeSize) {
    // The field measures the ball diameter from the Rand texture at 100 pixels per unit.
    const Png rand = Load("Balls/Rand");
    ASSERT_GT(rand.width, 0);
    EXPECT_EQ(rand.width, rand.height);
    EXPECT_EQ(rand.width, 40) << "diameter D = 0.40 world units";
    for (const auto& c : kColors) {
        SCOPED_TRACE(c.name);
        const Png ball = Load(std::string("Balls/") + c.name);
        ASSERT_EQ(ball.width, rand.width);
        ASSERT_EQ(ball.height, rand.height);
        // A point on the body, clear of the highlight and the bounce light.
        const int cx = ball.width / 2, cy = ball.height / 2;
        // For a 40 pixel ball this is pixel (22, 23), slightly right of and below the centre.
        const auto p = ball.At(cx + ball.width / 20, cy + ball.height * 3 / 40);
        EXPECT_EQ(p[3], 255);
        EXPECT_NEAR(p[0], c.r, 4);
        EXPECT_NEAR(p[1], c.g, 4);
        EXPECT_NEAR(p[2], c.b, 4);
        // The ball fills its square: it touches its neighbours on the lattice.
        EXPECT_GT(ball.At(cx, 1)[3], 128);
        // One pixel in from the edge must be more than half opaque, which leaves room for
        // smoothing, while the clear corner shows the shape is round.
        EXPECT_GT(ball.At(1, cy)[3], 128);
        EXPECT_EQ(ball.At(0, 0)[3], 0);
    }
}

TEST(PictureContent, EverySpecialBallPictureExistsAtBallSize) {
    std::vector<std::string> paths = {"Balls/Stone", "Balls/Bomb", "Balls/Ice", "Balls/IcyBomb"};
    // Starts at 1 to skip Rand, which has no split or changing pictures here. Ten colours with 5 +
    // 11 pictures each, plus the four above, make 164 paths.
    for (size_t i = 1; i < kColors.size(); ++i) {
        for (int n = 0; n < 5; ++n) paths.push_back(std::string("Balls/Split_") + kColors[i].name + "_" + std::to_string(n));
        for (int n = 0; n < 11; ++n)
            paths.push_back(std::string("Balls/Changing_") + kColors[i].name + "_" + std::to_string(n));
    }
    std::ifstream in(kRes + "/assets-manifest.txt");
    std::set<std::string> listed;
    for (std::string l; std::getline(in, l);) listed.insert(l);
    for (const auto& p : paths) {
        EXPECT_TRUE(listed.count(p)) << p << " missing from the manifest";
        const Png png = Load(p);
        EXPECT_EQ(png.width, 40) << p;
        EXPECT_EQ(png.height, 40) << p;
    }
}

TEST(PictureContent, IceOverlayLetsTheColourThrough) {
    const Png ice = Load("Balls/Ice");
    ASSERT_EQ(ice.width, 40);
    double alpha = 0;
    int n = 0;
    for (int y = 12; y < 28; ++y)
        for (int x = 12; x < 28; ++x) {
            alpha += ice.At(x, y)[3];
            ++n;
        }
    // The mean over the central 16 by 16 pixels must lie between 25.5 and 191.25: visible, but not
    // covering the ball.
    EXPECT_LT(alpha / n, 0.75 * 255);
    EXPECT_GT(alpha / n, 0.1 * 255);
}

TEST(PictureContent, SceneBackgroundsFillTheReferenceScreen) {
    std::ifstream in(kRes + "/assets-manifest.txt");
    int backgrounds = 0;
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("Backgrounds/", 0) != 0) continue;
        const Png png = Load(l);
        // Smaller or see-through pictures are not failures, they just do not count. The size tests
        // come first so that a picture that failed to load is never sampled.
        if (png.width >= 640 && png.height >= 960 && png.At(png.width / 2, png.height / 2)[3] == 255) ++backgrounds;
    }
    EXPECT_GE(backgrounds, 5);
}

}  // namespace
