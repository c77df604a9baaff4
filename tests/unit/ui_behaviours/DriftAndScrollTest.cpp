/*
 * These tests run scrolling, clipping and drifting components for set times and read back the
 * materials and positions they change. The wrap rule is checked first as a plain static function,
 * since the scroll test's expected numbers rest on it. The other tests build objects in the
 * display fixture, set the public fields, and only then let frames pass.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/ui/ClipObj.h"
#include "game/ui/ClipRect.h"
#include "game/ui/Cloud.h"
#include "game/ui/UVScrollCtrl.h"
#include "tests/unit/scene_display/DisplayFixture.h"

using namespace engine;
using namespace game;

// The sign survives and exactly 1 or -1 stays put, so 3.0 comes down to 1.0 and not to 0, where a
// plain remainder would end.
TEST(UVScrollCtrl, WrapsOnlyPastOne) {
    const struct {
        float in, out;
    } cases[] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {1.25f, 0.25f}, {3.0f, 1.0f}, {-1.0f, -1.0f}, {-1.5f, -0.5f}, {-2.75f, -0.75f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(UVScrollCtrl::Wrap(c.in), c.out) << c.in;
}

TEST_F(DisplayTest, UVScrollWritesTheSpriteScrollAndStopsWithReset) {
    SpriteRenderer* r = SpriteObject("Water", {0, 0, 0});
    auto* uv = r->gameObject()->AddComponent<UVScrollCtrl>();
    uv->speedX = 0.6f;
    uv->speedY = -0.3f;
    Seconds(1.0f);
    EXPECT_NEAR(r->material().GetFloat("_ScrollX"), 0.6f, 0.02f);
    EXPECT_NEAR(r->material().GetFloat("_ScrollY"), -0.3f, 0.02f);
    Seconds(1.0f);
    EXPECT_NEAR(r->material().GetFloat("_ScrollX"), 0.2f, 0.02f) << "1.2 wrapped";
    uv->Stop(false);
    // Read after Stop(false), so the exact comparison below sees only movement that happens once
    // stopped.
    float x = r->material().GetFloat("_ScrollX");
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(r->material().GetFloat("_ScrollX"), x) << "stopped where it was";
    uv->Stop();
    EXPECT_FLOAT_EQ(r->material().GetFloat("_ScrollX"), 0.0f);
    EXPECT_FLOAT_EQ(r->material().GetFloat("_ScrollY"), 0.0f);
}

// The clip rectangle marks a screen area with an invisible sprite and hands it down the ClipObj tree.
TEST_F(DisplayTest, ClipRectHandsItsScreenRectDownTheClipTree) {
    // Half the view in each direction about its centre, so the edges are expected at 0.25 and 0.75
    // of the screen.
    SpriteRenderer* area = SpriteObject("ClipArea", {0, 0, 0}, 3.2f, 4.8f);  // the middle quarter of the screen
    SpriteRenderer* root = SpriteObject("List", {0, 0, 0});
    SpriteRenderer* item = SpriteObject("Item", {0, 0, 0});
    SpriteRenderer* loose = SpriteObject("Loose", {0, 0, 0});
    item->transform()->SetParent(root->transform());
    loose->transform()->SetParent(root->transform());
    auto* rootClip = root->gameObject()->AddComponent<ClipObj>();
    item->gameObject()->AddComponent<ClipObj>();
    auto* clip = area->gameObject()->AddComponent<ClipRect>();
    clip->clipRootObj = rootClip;
    Frames(1);
    EXPECT_FLOAT_EQ(area->color().a, 0.0f);
    EXPECT_TRUE(clip->disableUpdateFromStart);
    for (SpriteRenderer* r : {root, item}) {
        EXPECT_NEAR(r->material().GetFloat("_ClipLeft"), 0.25f, 1e-4f);
        EXPECT_NEAR(r->material().GetFloat("_ClipRight"), 0.75f, 1e-4f);
        EXPECT_NEAR(r->material().GetFloat("_ClipBottom"), 0.25f, 1e-4f);
        EXPECT_NEAR(r->material().GetFloat("_ClipTop"), 0.75f, 1e-4f);
    }
    EXPECT_FALSE(loose->material().HasProperty("_ClipLeft")) << "only children that clip are told";
}

TEST_F(DisplayTest, CloudsDriftRightAtARandomSlowSpeedAndWrap) {
    // A fixed seed keeps the random speeds the same from run to run.
    Random::Seed(7);
    for (float ratio : {1.0f, 2.0f}) {
        GameObject* go = GameObject::Create("Cloud");
        go->transform()->SetPosition({4.4f, 1, 3});
        auto* cloud = go->AddComponent<Cloud>();
        cloud->mSpeedRatio = ratio;
        Frames(1);
        EXPECT_GE(cloud->mSpeed, 0.05f * ratio);
        EXPECT_LE(cloud->mSpeed, 0.2f * ratio);
        // Even the fastest cloud, 0.4 units a second, covers only 2 units, so it is still left of
        // centre after wrapping.
        Seconds(5.0f);  // at least 0.25 units: past 4.5, back in from the left
        Vec3 p = go->transform()->position();
        EXPECT_LT(p.x, 0.0f);
        EXPECT_GE(p.x, -Cloud::kWrapX);
        EXPECT_FLOAT_EQ(p.y, 1.0f);
        EXPECT_FLOAT_EQ(p.z, 3.0f);
        Object::Destroy(go);
        Frames(1);
    }
}
