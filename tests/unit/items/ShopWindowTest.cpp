/*
 * Tests the shop as ShopMgr::Create builds it, with its layouts, labels and buttons, where clicks
 * travel through injected pointer input and the event system. A test builds the shop, shows it,
 * finds an element's centre on the screen and presses there, so layout, hit testing and button
 * wiring must all work together. The release channel selects which of the two layouts receives the
 * item counts.
 */
#include "ItemsFixture.h"

#include "../services_ads/FakeAdMediation.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/data/VersionInfo.h"
#include "game/items/ShopMgr.h"
#include "game/services/AdMediation.h"
#include "game/services/AdsManager.h"
#include "game/ui/SpriteButton.h"

using namespace itemstest;
using game::ShopMgr;
using StaticData::VersionInfo;

namespace {

// The built shop window on an overlay canvas, clicked through the pointer.
class ShopWindowTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        // The base world does not do this: input must be hooked into the loop and the screen given
        // a size before pointer positions can reach the canvas.
        engine::InputSystem::Init(false);
        engine::Screen::SetSize(640, 960);
        mFake = std::make_shared<adstest::FakeAdMediation>();
        game::AdMediation::SetInstance(mFake);
        mItems = StartItemMgr();
        engine::GameObject::Create("AdsManager")->AddComponent<game::AdsManager>();
        engine::UI::CreateEventSystem();
    }
    void TearDown() override {
        ItemsTest::TearDown();
        engine::RenderSystem::Shutdown();
        game::AdMediation::SetInstance(nullptr);
        game::SpriteButton::curHotControlState = 0;
        // The channel is static, and one test changes it.
        VersionInfo::mCurChannel = StaticData::GlobalDefine::EChannel::GooglePlay;
    }
    ShopMgr* BuildShop() {
        engine::Canvas* canvas = engine::UI::CreateCanvas("Canvas");
        ShopMgr* shop = ShopMgr::Create(canvas->transform());
        // The shop starts during this step and closes itself, so Show must come after it.
        Step();
        return shop;
    }
    // The centre of a UI element in screen pixels.
    static engine::Vec2 CentreOf(engine::Component* c) {
        engine::Vec3 corners[4];
        engine::RectTransform::Of(c->gameObject())->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    // Press and release get a frame each, so the event system handles them one after the other at
    // the same point.
    static void Click(engine::Vec2 p) {
        engine::Input::InjectPointerDown(p.x, p.y);
        Step();
        engine::Input::InjectPointerUp(p.x, p.y);
        Step();
    }

    std::shared_ptr<adstest::FakeAdMediation> mFake;
    game::ItemMgr* mItems = nullptr;
};

TEST_F(ShopWindowTest, VideoLayoutShowsTheCountsAndTheVideoButtonGrantsItems) {
    ShopMgr* shop = BuildShop();
    EXPECT_FALSE(shop->IsShown()) << "closed at start";
    int successes = 0;
    ShopMgr::Show([&] { ++successes; }, nullptr);
    Step();
    EXPECT_EQ(shop->m_SpinCountAD->text(), "1");
    EXPECT_EQ(shop->m_LaserCountAD->text(), "1");
    // Both layouts exist in the built window, but only one is active; here it is the video one.
    EXPECT_TRUE(shop->m_SpinCountAD->gameObject()->activeInHierarchy());
    EXPECT_FALSE(shop->m_SpinCount->gameObject()->activeInHierarchy());
    EXPECT_TRUE(shop->m_ShowAdBtn->interactable());

    mFake->autoComplete = true;
    // The click sets off the whole chain: the fake plays one video, each item goes from 1 to 2,
    // the success action runs and the open window updates its labels.
    Click(CentreOf(shop->m_ShowAdBtn.get()));
    EXPECT_EQ(mFake->Count("video"), 1);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(shop->m_SpinCountAD->text(), "2");
    EXPECT_EQ(shop->m_LaserCountAD->text(), "2");
}

TEST_F(ShopWindowTest, PurchaseLayoutCarriesTheCountsWhenPurchasesAreEnabled) {
    // Set before the shop is built, so that building and showing both see a channel with purchases
    // enabled.
    VersionInfo::mCurChannel = StaticData::GlobalDefine::EChannel::AppStore;
    ShopMgr* shop = BuildShop();
    mItems->AddItem(game::ItemMgr::LaserItemID, 4);
    ShopMgr::Show(nullptr, nullptr);
    EXPECT_EQ(shop->m_SpinCount->text(), "1");
    // One starter laser plus 4 gives 5, read when the shop opens.
    EXPECT_EQ(shop->m_LaserCount->text(), "5");
    EXPECT_EQ(shop->m_LaserCountAD->text(), "0") << "the other layout is left alone";
}

TEST_F(ShopWindowTest, TheWindowCatchesTouchesAndItsCloseButtonClosesIt) {
    ShopMgr* shop = BuildShop();
    ShopMgr::Show(nullptr, nullptr);
    Step();
    EXPECT_TRUE(engine::EventSystem::RaycastAll({20, 20}).size() > 0) << "the dim screen covers the corners";
    // The path is relative to the window object and depends on the names given by Create; renaming
    // either part there breaks this lookup.
    engine::Transform* close = shop->m_ShopCanvasAD->transform()->Find("Panel/CloseBtn");
    ASSERT_NE(close, nullptr);
    Click(CentreOf(close));
    EXPECT_FALSE(shop->IsShown());
    EXPECT_EQ(game::SpriteButton::curHotControlState, 0);
    // With the window hidden nothing catches touches at that point any more, so the screen beneath
    // is reachable again.
    EXPECT_TRUE(engine::EventSystem::RaycastAll({20, 20}).empty());
}

}  // namespace
