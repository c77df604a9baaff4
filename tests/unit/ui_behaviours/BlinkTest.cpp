#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/ui/BlinkSprite.h"
#include "game/ui/BlinkUIText.h"
#include "tests/unit/scene_display/DisplayFixture.h"

using namespace engine;
using namespace game;

// Blink(3, 0.5): hidden on the next frame, a toggle every 0.5 s, visible again after three pairs, the
// last toggle 2.5 s after the first; children follow unless their tag is ignored.
TEST_F(DisplayTest, BlinkSpriteTogglesOnTimeAndEndsVisible) {
    SpriteRenderer* r = SpriteObject("StartBtn", {0, 0, 0});
    GameObject* glow = GameObject::Create("Glow", r->transform());
    GameObject* label = GameObject::Create("Label", r->transform());
    label->SetTag("KeepShown");
    auto* blink = r->gameObject()->AddComponent<BlinkSprite>();
    blink->ignoreTags = {"KeepShown"};
    Frames(1);
    blink->Blink(3, 0.5f);
    Frames(1);
    EXPECT_FALSE(r->enabled());
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_TRUE(label->activeSelf());

    // Frame by frame, count the toggles and note when the last one came.
    int toggles = 1, lastToggleFrame = 0;
    bool shown = false;
    for (int f = 1; f <= 240; ++f) {
        Frames(1);
        if (r->enabled() != shown) {
            shown = r->enabled();
            ++toggles;
            lastToggleFrame = f;
            EXPECT_EQ(glow->activeSelf(), shown);
        }
    }
    EXPECT_EQ(toggles, 6);
    EXPECT_NEAR(lastToggleFrame * kFrame, 2.5f, 1.5f * kFrame);
    EXPECT_TRUE(r->enabled());
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_LE(blink->blinkCnt, 0.0f);
}

TEST_F(DisplayTest, BlinkUITextEndsEnabled) {
    Canvas* canvas = UI::CreateCanvas("Canvas");
    Text* text = UI::CreateText("TapToStart", canvas->transform(), "Tap");
    auto* blink = text->gameObject()->AddComponent<BlinkUIText>();
    Frames(1);
    blink->Blink(2, 0.25f);
    Frames(1);
    EXPECT_FALSE(text->enabled());
    Seconds(0.25f);
    EXPECT_TRUE(text->enabled());
    Seconds(0.25f);
    EXPECT_FALSE(text->enabled());
    Seconds(1.0f);
    EXPECT_TRUE(text->enabled()) << "two hide/show pairs, then it stays";
}
