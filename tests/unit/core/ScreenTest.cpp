#include <gtest/gtest.h>

#include "engine/core/Screen.h"

using engine::Rect;
using engine::Screen;

// An output outside the allowed shapes shows the largest centred frame of the nearest allowed shape.
TEST(ScreenTest, FrameFitsTheAllowedShapes) {
    constexpr float kNarrow = 9.0f / 19.5f, kWide = 0.75f;
    struct Case {
        int w, h;
        Rect frame;
    };
    const Case cases[] = {
        {640, 960, {0, 0, 640, 960}},      // inside the range: the whole output
        {720, 960, {0, 0, 720, 960}},      // exactly the widest shape
        {443, 960, {0, 0, 443, 960}},      // the narrowest, give or take a pixel
        {1280, 720, {370, 0, 540, 720}},   // landscape: bars left and right
        {1000, 1000, {125, 0, 750, 1000}}, // square
        {400, 1200, {0, 166, 400, 867}},   // taller than 9:19.5: bars above and below
        {1, 1, {0, 0, 1, 1}},              // never an empty frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Rect r = Screen::FitFrame(c.w, c.h, kNarrow, kWide);
        EXPECT_FLOAT_EQ(r.x, c.frame.x);
        EXPECT_FLOAT_EQ(r.y, c.frame.y);
        EXPECT_FLOAT_EQ(r.w, c.frame.w);
        EXPECT_FLOAT_EQ(r.h, c.frame.h);
    }
    // No range, or a nonsense one: any shape is used whole.
    for (auto [n, w] : {std::pair{0.0f, 0.0f}, {0.8f, 0.5f}, {-1.0f, 2.0f}}) {
        Rect r = Screen::FitFrame(1280, 720, n, w);
        EXPECT_FLOAT_EQ(r.w, 1280);
        EXPECT_FLOAT_EQ(r.h, 720);
    }
}

TEST(ScreenTest, OutputPointsMapIntoTheFrame) {
    Screen::SetAspectRange(9.0f / 19.5f, 0.75f);
    Screen::SetSize(1280, 720);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_EQ(Screen::outputWidth(), 1280);
    EXPECT_TRUE(Screen::isLetterboxed());
    EXPECT_EQ(Screen::OutputToScreen({370, 0}), engine::Vec2(0, 720));
    EXPECT_EQ(Screen::OutputToScreen({640, 360}), engine::Vec2(270, 360));
    EXPECT_FALSE(Screen::InFrame({100, 360}));
    EXPECT_TRUE(Screen::InFrame({640, 360}));
    Screen::SetAspectRange(0, 0);
    EXPECT_EQ(Screen::width(), 1280) << "dropping the range uses the whole output again";
    Screen::SetSize(640, 960);
}

// A scene is laid out for the frame it was built in: a window resized under it keeps that shape.
TEST(ScreenTest, AHeldShapeSurvivesAResize) {
    Screen::SetAspectRange(9.0f / 19.5f, 0.75f);
    Screen::SetSize(640, 960);
    Screen::HoldShape();
    Screen::SetSize(540, 960);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 810) << "still 2:3, with bars above and below";
    Screen::HoldShape();  // the next scene takes the new shape
    EXPECT_EQ(Screen::height(), 960);
    Screen::ReleaseShape();
    Screen::SetAspectRange(0, 0);
    Screen::SetSize(640, 960);
}
