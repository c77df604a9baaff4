/*
 * Tests the item button against a real item manager, shop and ad manager, with only the ad service
 * faked. A click either uses the item, shows a tip, opens the shop or does nothing, depending on
 * the unlock answer, the cool-down, the per-level limit and the count left. Count changes travel
 * back to the button through the "ItemCountChanged" event, which refreshes its text, tint and
 * video badge. Much of the state involved is static, so the fixture sets it up and resets it
 * around each test.
 */
#include "ItemsFixture.h"

#include "../services_ads/FakeAdMediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/data/StringMgr.h"
#include "game/items/ItemBtn.h"
#include "game/items/ShopMgr.h"
#include "game/items/UseItemTip.h"
#include "game/services/AdMediation.h"
#include "game/services/AdsManager.h"
#include "game/ui/DebugMode.h"
#include "game/ui/SpriteButton.h"

using namespace itemstest;
using engine::Color;
using game::ItemBtn;
using game::ItemMgr;

namespace {

// The play screen's two item buttons with a tip, the shop, the ad manager over a scripted service,
// and a running play.
class ItemBtnTest : public ItemsTest {
protected:
    // The base set-up comes first because it builds the world and the item table. The fake ad
    // service is installed before the AdsManager is created, and the canvas before the shop that
    // is placed on it.
    void SetUp() override {
        ItemsTest::SetUp();
        for (auto [id, ref, text] : {std::tuple{201, "达到本关最大使用次数提示", "No more uses in this level."},
                                     std::tuple{202, "道具未解锁", "Not unlocked yet."}}) {
            StaticData::StringsData row;
            row.mID = static_cast<uint16_t>(id);
            row.mRefName = ref;
            row.mStrings[0] = text;
            StaticData::StaticDataMgr::mInstance().mStringsDataMap.Add(row);
        }
        StaticData::StringMgr::mInitialized = true;
        StaticData::StringMgr::mLanguage = StaticData::StringMgr::ELanguage::English;
        // The lambda reads mUnlocked when it is called, so a test can change the answer by setting
        // the field.
        ItemBtn::sIsUnlocked = [this](uint16_t) { return mUnlocked; };
        mFake = std::make_shared<adstest::FakeAdMediation>();
        game::AdMediation::SetInstance(mFake);
        mItems = StartItemMgr();
        engine::GameObject::Create("AdsManager")->AddComponent<game::AdsManager>();
        mCanvas = engine::UI::CreateCanvas("Canvas");
        mShop = game::ShopMgr::Create(mCanvas->transform());
    }
    void TearDown() override {
        ItemsTest::TearDown();
        // The callback holds this fixture's this pointer and is static, so it would dangle in the
        // next test if it were kept.
        ItemBtn::sIsUnlocked = nullptr;
        game::AdMediation::SetInstance(nullptr);
        game::SpriteButton::curHotControlState = 0;
        game::DebugMode::IsDebugMode = false;
        StaticData::StringMgr::mInitialized = false;
    }
    ItemBtn* MakeButton(int itemID) {
        ItemBtn* btn = ItemBtn::Create(itemID == 1 ? "SpinBtn" : "LaserBtn", mCanvas->transform(), itemID, 3,
                                       itemID == 1 ? "Items/Spin_Small" : "Items/Laser_Small");
        // The tip finds its text through the reference name of row 201 and may be shown at most 2
        // times.
        btn->m_ItemTip = game::UseItemTip::Create("Tip", mCanvas->transform(), "达到本关最大使用次数提示", 2);
        Step();
        return btn;
    }
    // Presses the button component directly, so neither layout nor pointer input plays a part.
    static void Click(ItemBtn* btn) { btn->GetComponent<engine::Button>()->Press(); }
    static Color Tint(ItemBtn* btn) { return btn->mItemBtnImage->color(); }
    static std::string Count(ItemBtn* btn) { return btn->mCountText->text(); }
    static bool CDShown(ItemBtn* btn) { return btn->m_CDText->gameObject()->activeSelf(); }
    static bool BadgeShown(ItemBtn* btn) { return btn->m_WatchAdImage->activeSelf(); }
    static std::string TipText(ItemBtn* btn) { return btn->m_ItemTip->m_TipText->text(); }

    bool mUnlocked = true;
    std::shared_ptr<adstest::FakeAdMediation> mFake;
    ItemMgr* mItems = nullptr;
    engine::Canvas* mCanvas = nullptr;
    game::ShopMgr* mShop = nullptr;
};

TEST_F(ItemBtnTest, ShowsTheCountAndIsGreyOutsidePlay) {
    ItemBtn* btn = MakeButton(ItemMgr::SpinItemID);
    EXPECT_EQ(Count(btn), "1");
    EXPECT_EQ(Tint(btn), ItemBtn::kGrey) << "no play running";
    EXPECT_FALSE(CDShown(btn));
    StartPlay();
    mItems->AddItem(ItemMgr::SpinItemID, 2);  // "ItemCountChanged" refreshes the button
    EXPECT_EQ(Count(btn), "3");
    EXPECT_EQ(Tint(btn), ItemBtn::kUsable);
}

TEST_F(ItemBtnTest, UsingTheLastItemGreysTheButtonAndOffersAVideoWhenOneIsReady) {
    // Without a running play the manager refuses each use, and the clicks below would leave the
    // counts at 1.
    StartPlay();
    ItemBtn* laser = MakeButton(ItemMgr::LaserItemID);
    ItemBtn* spin = MakeButton(ItemMgr::SpinItemID);
    EXPECT_FALSE(BadgeShown(laser));
    Click(laser);
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::LaserItemID), 0);
    EXPECT_EQ(Count(laser), "0");
    EXPECT_EQ(Tint(laser), ItemBtn::kGrey);
    EXPECT_TRUE(BadgeShown(laser));

    // Set before the click, because the badge is decided when the count drops to 0.
    mFake->videoAvailable = false;
    Click(spin);
    EXPECT_EQ(Count(spin), "0");
    EXPECT_FALSE(BadgeShown(spin)) << "no video ready, no badge";
}

TEST_F(ItemBtnTest, CoolDownCountsDownInWholeSecondsAndClicksMeanwhileDoNothing) {
    StartPlay();
    // One starter spin plus 2 makes 3, so the first use leaves 2 and the later refusal cannot come
    // from an empty stock.
    mItems->AddItem(ItemMgr::SpinItemID, 2);
    ItemBtn* btn = MakeButton(ItemMgr::SpinItemID);
    Click(btn);
    EXPECT_TRUE(CDShown(btn));
    Step();
    EXPECT_EQ(btn->m_CDText->text(), "2") << "2.98 s left, fraction dropped";
    EXPECT_EQ(Tint(btn), ItemBtn::kGrey);
    // About 1.98 s remain after this, shown as "1" because the fraction is cut and not rounded.
    StepSeconds(1.0f);
    EXPECT_EQ(btn->m_CDText->text(), "1");
    Click(btn);
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::SpinItemID), 2) << "refused during the cool-down";
    // A click during the cool-down is swallowed silently: it neither offers the shop nor uses up
    // one of the tip's showings.
    EXPECT_FALSE(mShop->IsShown());
    EXPECT_FALSE(btn->m_ItemTip->IsFading());
    // The 1.98 s left are less than 2.1 s, so the cool-down is over and the remaining 2 spins make
    // the button usable again.
    StepSeconds(2.1f);
    EXPECT_FALSE(CDShown(btn)) << "hidden at 0";
    EXPECT_EQ(Tint(btn), ItemBtn::kUsable);
}

TEST_F(ItemBtnTest, PerLevelLimitShowsItsTipUpToTheTipsMaximum) {
    StartPlay();
    // The laser allows one use per level. With 1 + 5 = 6 owned, 5 are left after that use, so only
    // the limit can refuse the next click.
    mItems->AddItem(ItemMgr::LaserItemID, 5);
    ItemBtn* btn = MakeButton(ItemMgr::LaserItemID);
    Click(btn);
    ASSERT_EQ(mItems->GetItemCnt(ItemMgr::LaserItemID), 5);
    for (int attempt = 0; attempt < 3; ++attempt) {
        Click(btn);
        // Attempts 0 and 1 start the fade; attempt 2 exceeds the maximum of 2, so no fade starts,
        // though the text object still holds the old wording.
        EXPECT_EQ(btn->m_ItemTip->IsFading(), attempt < 2) << "attempt " << attempt;
        EXPECT_EQ(TipText(btn), "No more uses in this level.");
        // Long enough for the fade to end, so the next IsFading answer belongs to the next click
        // alone.
        StepSeconds(3.5f);
    }
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::LaserItemID), 5) << "refused uses change nothing";
}

TEST_F(ItemBtnTest, NoneLeftOpensTheShopAndAVideoThereRefreshesTheButton) {
    StartPlay();
    mItems->ReduceItemCnt(ItemMgr::SpinItemID, 1);
    ItemBtn* btn = MakeButton(ItemMgr::SpinItemID);
    // The fake then finishes a video as soon as it is asked for, so the reward has arrived when
    // OnWatchAdBtn returns.
    mFake->autoComplete = true;
    Click(btn);
    EXPECT_TRUE(mShop->IsShown());
    EXPECT_EQ(game::SpriteButton::curHotControlState, game::ShopMgr::kHotControlState);
    mShop->OnWatchAdBtn();
    // The reward raises the count from 0 to 1, and the count event updates text, tint and badge
    // with no step in between.
    EXPECT_EQ(Count(btn), "1");
    EXPECT_EQ(Tint(btn), ItemBtn::kUsable);
    EXPECT_FALSE(BadgeShown(btn));
}

TEST_F(ItemBtnTest, LockedButtonExplainsItselfUnlessInDebugMode) {
    StartPlay();
    // Must come before MakeButton, so that the button starts with a locked answer in
    // mIsItemUnlocked.
    mUnlocked = false;
    ItemBtn* btn = MakeButton(ItemMgr::SpinItemID);
    EXPECT_FALSE(btn->mIsItemUnlocked);
    EXPECT_EQ(Tint(btn), ItemBtn::kGrey);
    Click(btn);
    EXPECT_EQ(TipText(btn), "Not unlocked yet.");
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::SpinItemID), 1);

    // The click honours debug mode at once, although the button was built locked and mUnlocked is
    // still false.
    game::DebugMode::IsDebugMode = true;
    Click(btn);
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::SpinItemID), 0) << "debug mode ignores the lock";
    Step();
    // Count 0, the lock and the running cool-down would each grey the button; debug mode overrides
    // them all.
    EXPECT_EQ(Tint(btn), ItemBtn::kUsable) << "always white in debug mode while the cool-down shows";
}

TEST_F(ItemBtnTest, WithoutAnUnlockAnswerTheItemCountsAsLocked) {
    // A missing callback is taken as "locked" and must not be called; calling an empty
    // std::function would throw.
    ItemBtn::sIsUnlocked = nullptr;
    ItemBtn* btn = MakeButton(ItemMgr::SpinItemID);
    EXPECT_FALSE(btn->mIsItemUnlocked);
}

}  // namespace
