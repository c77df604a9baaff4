/*
 * Tests the shop's life cycle: opening, closing, its two result callbacks and the input lock it
 * shares with other dialogs. ShopMgr::Show stores the callbacks, shows the window and sets
 * SpriteButton::curHotControlState to 10; closing hides the window at once and gives the lock back
 * on a later frame. Purchase results arrive as "IapSuccess" and "IapFailed" events and run a
 * callback only while the window is open. The lock and the shop instance are static, so the order
 * of opening, closing and stepping matters throughout.
 */
#include "ItemsFixture.h"

#include "../services_ads/FakeAdMediation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/items/ShopMgr.h"
#include "game/services/AdMediation.h"
#include "game/services/AdsManager.h"
#include "game/ui/SpriteButton.h"

using namespace itemstest;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using game::ShopMgr;
using game::SpriteButton;

namespace {

// A shop with its window as a child object (the shop itself stays active while the window hides).
class ShopTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        SpriteButton::curHotControlState = 0;
        mFake = std::make_shared<adstest::FakeAdMediation>();
        game::AdMediation::SetInstance(mFake);
        mItems = StartItemMgr();
        mShop = AddShop("Shop");
        Step();
    }
    void TearDown() override {
        ItemsTest::TearDown();
        // The lock and the ad service are static and would otherwise carry over into the next
        // test.
        SpriteButton::curHotControlState = 0;
        game::AdMediation::SetInstance(nullptr);
    }
    ShopMgr* AddShop(const char* name) {
        GameObject* go = GameObject::Create(name);
        GameObject* window = GameObject::Create("ShopWindow", go->transform());
        auto* shop = go->AddComponent<ShopMgr>();
        // The window is attached before the shop's first step, so the caller must step once before
        // using the shop.
        shop->m_ShopCanvasAD = window;
        return shop;
    }
    // The shop keeps these callbacks after closing, so the counters passed in must live as long as
    // they can still be run.
    void Open(int* successes = nullptr, int* failures = nullptr) {
        ShopMgr::Show([successes] { if (successes) ++*successes; }, [failures] { if (failures) ++*failures; });
    }

    std::shared_ptr<adstest::FakeAdMediation> mFake;
    game::ItemMgr* mItems = nullptr;
    ShopMgr* mShop = nullptr;
};

TEST_F(ShopTest, StartsClosedAndOpeningTakesTheInputLock) {
    EXPECT_EQ(ShopMgr::mInstance, mShop);
    EXPECT_FALSE(mShop->IsShown());
    Open();
    EXPECT_TRUE(mShop->IsShown());
    EXPECT_EQ(SpriteButton::curHotControlState, 10);
    Step(3);
    EXPECT_EQ(SpriteButton::curHotControlState, 10) << "held while open";
    mShop->OnReturnBtn();
    EXPECT_FALSE(mShop->IsShown());
    EXPECT_EQ(SpriteButton::curHotControlState, 10) << "given back on the next frame";
    Step();
    EXPECT_EQ(SpriteButton::curHotControlState, 0);
    // This flag carries the pending release from the closing call to the next frame and is cleared
    // once the lock is freed.
    EXPECT_FALSE(mShop->mNeedResetUIHotControlState);
}

TEST_F(ShopTest, ALockChangedByAnotherDialogIsLeftAlone) {
    Open();
    mShop->OnReturnBtn();
    // The shop frees the lock only if it still reads 10. Setting it to 0 blindly would unlock the
    // buttons beneath the other dialog.
    SpriteButton::curHotControlState = 105;  // the task award dialog opened meanwhile
    Step(2);
    EXPECT_EQ(SpriteButton::curHotControlState, 105);
    EXPECT_TRUE(mShop->mNeedResetUIHotControlState) << "keeps checking";
    SpriteButton::curHotControlState = 10;
    Step();
    EXPECT_EQ(SpriteButton::curHotControlState, 0);
}

TEST_F(ShopTest, ShowWhileOpenKeepsTheFirstCallersActions) {
    int first = 0, second = 0;
    Open(&first);
    // Ignored as a whole: the second caller's success action is neither added nor swapped in.
    Open(&second);
    game::EventMgr::FireEvent("IapSuccess", std::string());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(ShopTest, CompletedVideoRunsTheSuccessActionOnlyWhileOpen) {
    engine::GameObject* adsObj = GameObject::Create("AdsManager");
    adsObj->AddComponent<game::AdsManager>();
    Step();
    // Each Video call below completes before it returns, so no step is needed before the checks.
    mFake->autoComplete = true;
    int successes = 0, failures = 0;

    // Offered elsewhere (the result screen) while the shop is closed: items, no shop action.
    game::AdsManager::Ins->Video();
    // Each finished video grants one of each item whether or not the shop is open: 1 + 1 = 2 here.
    EXPECT_EQ(mItems->GetItemCnt(1), 2);
    Open(&successes, &failures);
    mShop->OnReturnBtn();
    game::AdsManager::Ins->Video();
    EXPECT_EQ(successes, 0) << "the callbacks are kept but not run while closed";

    Open(&successes, &failures);
    LogCapture cap;
    mShop->OnWatchAdBtn();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    // Three videos were watched in all, so 1 + 3 = 4, although only the last one ran the success
    // action.
    EXPECT_EQ(mItems->GetItemCnt(1), 4);
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "OnBuyItemSucess:"));
}

TEST_F(ShopTest, PlatformFailureRunsTheFailureActionAndLogsItsText) {
    int successes = 0, failures = 0;
    Open(&successes, &failures);
    LogCapture cap;
    // The part before "&&" is the event name and the rest is its text parameter, which reappears
    // in the log line.
    game::EventMgr::mInstance->FireEventFromMessage("IapFailed&&cancelled");
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "OnBuyItemFailed:cancelled"));
    mShop->OnReturnBtn();
    // Closed again, so the late failure must not run the stored action a second time.
    game::EventMgr::FireEvent("IapFailed", std::string("late"));
    EXPECT_EQ(failures, 1);
}

TEST_F(ShopTest, EmptyActionsAreAllowed) {
    ShopMgr::Show(nullptr, nullptr);
    game::EventMgr::FireEvent("IapSuccess", std::string());
    // The parameter is an int here, not text; the handler must accept that as well as the missing
    // callback.
    game::EventMgr::FireEvent("IapFailed", 3);
    EXPECT_TRUE(mShop->IsShown());
}

TEST_F(ShopTest, ASecondShopDestroysItselfAndWithoutAShopShowDoesNothing) {
    // The engine pointer turns false once its object is destroyed, which makes the second shop's
    // removal visible without touching freed memory.
    engine::Ptr<ShopMgr> second(AddShop("Shop2"));
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(ShopMgr::mInstance, mShop);
    engine::Object::Destroy(mShop->gameObject());
    Step();
    EXPECT_EQ(ShopMgr::mInstance, nullptr);
    // With no shop to close again, taking the lock here would block the sprite buttons for good.
    Open();
    EXPECT_EQ(SpriteButton::curHotControlState, 0);
}

TEST_F(ShopTest, LeavingTheSceneWithTheShopOpenFreesTheSpriteButtons) {
    engine::SceneManager::RegisterScene("Menu", [] {});
    Open();
    // The shop dies with its scene and has no later frame in which to give the lock back, so it
    // must do so while being destroyed.
    engine::SceneManager::LoadScene("Menu");
    Step();
    EXPECT_EQ(ShopMgr::mInstance, nullptr);
    EXPECT_EQ(SpriteButton::curHotControlState, 0);
}

}  // namespace
