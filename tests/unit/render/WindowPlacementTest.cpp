#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/WindowPlacement.h"

using engine::Rect;
using engine::WindowPlacement;
namespace fs = std::filesystem;

// The stored file is outside input: anything unusable falls back to the default, value by value.
TEST(WindowPlacementTest, ParsesDefensively) {
    struct Case {
        const char* json;
        int x, y, w, h;
        bool hasPosition, fullscreen;
    };
    const Case cases[] = {
        {R"({"x":10,"y":20,"width":500,"height":800,"fullscreen":true})", 10, 20, 500, 800, true, true},
        {R"({"width":500,"height":800})", 0, 0, 500, 800, false, false},
        {R"({"x":10,"width":500,"height":800})", 0, 0, 500, 800, false, false},  // half a position
        {R"({"x":"10","y":20,"width":-5,"height":800})", 0, 0, 640, 960, false, false},
        {R"({"width":100000000,"height":800,"fullscreen":"yes"})", 0, 0, 640, 960, false, false},
        {R"({"width":1.5,"height":800.25})", 0, 0, 640, 960, false, false},
        {R"([1,2,3])", 0, 0, 640, 960, false, false},
        {"{\"width\":500,", 0, 0, 640, 960, false, false},  // cut short
        {"", 0, 0, 640, 960, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        WindowPlacement p = WindowPlacement::Parse(c.json);
        EXPECT_EQ(p.hasPosition, c.hasPosition);
        if (c.hasPosition) {
            EXPECT_EQ(p.x, c.x);
            EXPECT_EQ(p.y, c.y);
        }
        EXPECT_EQ(p.width, c.w);
        EXPECT_EQ(p.height, c.h);
        EXPECT_EQ(p.fullscreen, c.fullscreen);
    }
}

// A stored window comes back wholly on the visible display, however the desktop changed meanwhile.
TEST(WindowPlacementTest, ClampsToTheVisibleDisplay) {
    const Rect usable{0, 30, 1920, 1050};  // below a 30 px top bar
    struct Case {
        int x, y, w, h;
        int ex, ey, ew, eh;
    };
    const Case cases[] = {
        {100, 200, 640, 960, 100, 120, 640, 960},         // too low for its height: moved up
        {3000, 200, 640, 960, 1280, 120, 640, 960},        // on a second display that is gone
        {-5000, -5000, 640, 960, 0, 30, 640, 960},
        {50, 40, 4000, 3000, 0, 30, 1920, 1050},          // larger than the display: shrunk to it
        {500, 50, 640, 700, 500, 50, 640, 700},           // already fine
    };
    for (const Case& c : cases) {
        WindowPlacement p;
        p.hasPosition = true;
        p.x = c.x, p.y = c.y, p.width = c.w, p.height = c.h;
        WindowPlacement q = p.ClampedTo(usable);
        EXPECT_EQ(q.x, c.ex) << c.x << "," << c.y;
        EXPECT_EQ(q.y, c.ey) << c.x << "," << c.y;
        EXPECT_EQ(q.width, c.ew);
        EXPECT_EQ(q.height, c.eh);
    }
    WindowPlacement centred;  // no position: only the size is kept in bounds
    centred.height = 2000;
    EXPECT_FALSE(centred.ClampedTo(usable).hasPosition);
    EXPECT_EQ(centred.ClampedTo(usable).height, 1050);
}

TEST(WindowPlacementTest, SurvivesASaveAndALoad) {
    const fs::path dir = fs::temp_directory_path() / ("ov-window-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "window.json";
    WindowPlacement p;
    p.hasPosition = true;
    p.x = -20, p.y = 44, p.width = 720, p.height = 900, p.fullscreen = true;
    ASSERT_TRUE(p.Save(file));
    WindowPlacement q = WindowPlacement::Load(file);
    EXPECT_TRUE(q.hasPosition);
    EXPECT_EQ(q.x, -20);
    EXPECT_EQ(q.y, 44);
    EXPECT_EQ(q.width, 720);
    EXPECT_EQ(q.height, 900);
    EXPECT_TRUE(q.fullscreen);
    EXPECT_FALSE(fs::exists(dir / "window.json.tmp"));

    EXPECT_EQ(WindowPlacement::Load(dir / "missing.json").width, 640) << "no file: the default window";
    EXPECT_FALSE(p.Save(dir / "no-such-dir" / "window.json"));
    fs::remove_all(dir);
}
