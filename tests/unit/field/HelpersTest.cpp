/*
 * Checks the small helpers around the field: time texts, scaling for the screen shape, resource
 * lookup, the pointer query, the debug flag and the effect library. Much of what they use is
 * global, such as the screen size and the installed callbacks. A test that changes one of these
 * therefore sets it back before it ends, or later tests would run with its values.
 */
#include "FieldFixture.h"
#include "engine/core/Log.h"
#include "game/ui/DebugMode.h"
#include "game/ui/H.h"
#include "game/ui/UIAdapter.h"

using namespace game;
using fieldtest::FieldTest;

// Minutes are padded to two digits only once there is an hour part: 65 gives 1:05, while 3725 =
// 3600 + 2 * 60 + 5 gives 1:02:05. Hours are not wrapped into days, so 363599 seconds read
// 100:59:59.
TEST(HelpersTest, TimeStrings) {
    const std::pair<int, const char*> cases[] = {{0, "0:00"},      {59, "0:59"},       {60, "1:00"},
                                                 {65, "1:05"},     {600, "10:00"},     {3599, "59:59"},
                                                 {3600, "1:00:00"}, {3725, "1:02:05"}, {36000, "10:00:00"},
                                                 {363599, "100:59:59"}};
    for (auto [secs, text] : cases) EXPECT_EQ(H::GetTimeString(secs), text) << secs;
}

TEST(HelpersTest, ScreenShapeRatios) {
    engine::Screen::SetSize(640, 960);
    EXPECT_NEAR(UIAdapter::ScaleRatio(), 1.0f, 1e-6f);
    // The first value belongs to a 2:3 screen and the second to a 9:16 one.
    EXPECT_NEAR(UIAdapter::AdaptValue(3, 7), 3.0f, 1e-5f);
    EXPECT_NEAR(EffectCreator::ScreenRatioScale(), 1.0f, 1e-6f);
    engine::Screen::SetSize(960, 640);  // landscape 3:2
    EXPECT_NEAR(EffectCreator::ScreenRatioScale(), 1.0f, 1e-6f);
    engine::Screen::SetSize(540, 960);  // 9:16
    EXPECT_NEAR(UIAdapter::AdaptValue(3, 7), 7.0f, 1e-4f);
    // Width over height is 0.5625 against the reference 0.6667, so the scale is 0.84375.
    EXPECT_NEAR(UIAdapter::ScaleRatio(), 0.5625f / 0.6666667f, 1e-5f);
    // A screen wider than the reference keeps its scale: a full cluster scaled up would reach the top wall.
    engine::Screen::SetSize(720, 960);  // 3:4
    // The plain quotient would be 0.75 / 0.6667 = 1.125; it is held at 1.
    EXPECT_NEAR(UIAdapter::ScaleRatio(), 1.0f, 1e-6f);
    EXPECT_NEAR(UIAdapter::AdaptValue(3, 7), 3.0f, 1e-5f);
    engine::Screen::SetSize(640, 960);
}

TEST_F(FieldTest, AdapterScalesAndOffsetsForTheScreen) {
    engine::Screen::SetSize(540, 960);
    auto* go = engine::GameObject::Create("adapted");
    go->transform()->SetLocalScale({2, 2, 2});
    go->transform()->SetLocalPosition({1, 1, 0});
    // The offsets have to be in place before the adapter runs. The object is switched off while
    // the component is added and filled in, and switching it on triggers the adaptation.
    go->SetActive(false);
    auto* a = go->AddComponent<UIAdapter>();
    a->offsetXWhenRatio9_16 = 0.5f;
    a->offsetYWhenRatio9_16 = -1;
    go->SetActive(true);
    const float r = 0.5625f / 0.6666667f;
    EXPECT_NEAR(go->transform()->localScale().x, 2 * r, 1e-5f);
    // Depth keeps its scale; the width shrinks from 2 to 1.6875.
    EXPECT_NEAR(go->transform()->localScale().z, 2, 1e-6f);
    EXPECT_NEAR(go->transform()->localPosition().x, 1.5f, 1e-4f);
    EXPECT_NEAR(go->transform()->localPosition().y, 0.0f, 1e-4f);
    EXPECT_TRUE(a->alreadyAdapted);
    engine::Screen::SetSize(640, 960);
}

TEST_F(FieldTest, ResourcesWithLoggedFailure) {
    engine::LogCapture cap;
    EXPECT_FALSE(H::GetResource("nothing", "Map"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Didn't find resource at:Map/nothing"));
    EXPECT_EQ(H::GetResourceSprite("Nope", "Balls"), nullptr);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Didn't find Sprite resource at:Balls/Nope"));
    EXPECT_NE(H::GetResourceSprite("Red", "Balls"), nullptr);
    // An empty folder adds no leading slash.
    EXPECT_EQ(H::ResourcePath("x", ""), "x");
}

TEST_F(FieldTest, PointerOverUiFollowsTheInstalledQuery) {
    EXPECT_FALSE(H::IsPointerOverUIObject());
    H::SetPointerOverUIQuery([] { return true; });
    EXPECT_TRUE(H::IsPointerOverUIObject());
    // Clearing the query brings back the default answer, false, and keeps this lambda from
    // reaching other tests.
    H::SetPointerOverUIQuery(nullptr);
    EXPECT_FALSE(H::IsPointerOverUIObject());
}

// The flag is static and changes with the component's enabled state; adding it to an active object
// is enough to set it.
TEST_F(FieldTest, DebugFlagFollowsTheComponent) {
    auto* d = engine::GameObject::Create("debug")->AddComponent<DebugMode>();
    EXPECT_TRUE(DebugMode::IsDebugMode);
    d->SetEnabled(false);
    EXPECT_FALSE(DebugMode::IsDebugMode);
}

TEST_F(FieldTest, EffectLibraryByName) {
    EXPECT_EQ(EffectCreator::CreateEffect("Combo"), nullptr);  // no library
    auto* lib = engine::GameObject::Create("Effects")->AddComponent<EffectCreator>();
    int first = 0, second = 0;
    lib->m_PrefabConfig.push_back({"Combo", [&] {
                                       ++first;
                                       return engine::GameObject::Create("combo");
                                   }});
    // A second entry under a name already taken is reported and ignored, so the first factory
    // keeps the name.
    lib->m_PrefabConfig.push_back({"Combo", [&] {
                                       ++second;
                                       return engine::GameObject::Create("combo2");
                                   }});
    engine::LogCapture cap;
    // The library takes in its list during this frame. The entries must be added before it, and
    // the capture must already be running to see the error about the duplicate.
    Frames(1);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Combo"));
    engine::GameObject* fx = EffectCreator::CreateEffect("Combo");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name(), "combo");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(EffectCreator::CreateEffect("Unknown"), nullptr);

    // Scaling visits the effect and every descendant.
    engine::GameObject::Create("child", fx->transform());
    std::vector<std::pair<std::string, float>> scaled;
    // The callback holds a reference to the local vector, so it must be removed before the test
    // returns. The effect itself is visited before its child.
    EffectCreator::SetParticleScaler([&](engine::GameObject* o, float s) { scaled.push_back({o->name(), s}); });
    engine::Screen::SetSize(540, 960);
    EffectCreator::ScaleEffectAccordingToScreenRatio(fx);
    engine::Screen::SetSize(640, 960);
    ASSERT_EQ(scaled.size(), 2u);
    EXPECT_EQ(scaled[1].first, "child");
    EXPECT_NEAR(scaled[0].second, 0.5625f / 0.6666667f, 1e-5f);
    EffectCreator::SetParticleScaler(nullptr);
}
