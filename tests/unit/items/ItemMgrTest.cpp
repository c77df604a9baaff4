/*
 * Tests the item manager's bookkeeping: loading and saving counts as text in PlayerPrefs, the
 * rules for using an item, and the lookups of names and icons. StartItemMgr loads the stored text,
 * so a test must write "ItemData" before calling it, and StartPlay must follow before an item can
 * be used. A successful use lowers the count, starts the cool-down, counts towards the level's
 * limit, saves and fires the count event. The counts last across scenes, while the uses per level
 * start again when the play scene is loaded.
 */
#include "ItemsFixture.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/shooting/Shooter.h"

#include <climits>

using namespace itemstest;
using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;
using game::ItemMgr;

namespace {

TEST_F(ItemsTest, FirstStartOwnsOneSpinAndOneLaser) {
    ItemMgr* mgr = StartItemMgr();
    EXPECT_EQ(ItemMgr::mInstance, mgr);
    EXPECT_EQ(mgr->GetItemCnt(ItemMgr::SpinItemID), 1);
    EXPECT_EQ(mgr->GetItemCnt(ItemMgr::LaserItemID), 1);
    // The stored form is id,count pairs joined by a bar. With nothing stored, the starter items
    // are written back during the start.
    EXPECT_EQ(PlayerPrefs::GetString("ItemData"), "1,1|2,1");
    EXPECT_EQ(mCountEvents, 2);
}

TEST_F(ItemsTest, StoredCountsLoadInOrderAndUnknownItemsAreKeptButNeverUsable) {
    // The item table has records for 1 and 2 only, so 7 stands for an item this build does not
    // know.
    PlayerPrefs::SetString("ItemData", "2,0|7,4|1,3");
    ItemMgr* mgr = StartItemMgr();
    StartPlay();
    EXPECT_EQ(mgr->GetItemCnt(1), 3);
    EXPECT_EQ(mgr->GetItemCnt(2), 0);
    EXPECT_EQ(mgr->GetItemCnt(7), 4);
    // Asking for an item that is not owned gives 0.
    EXPECT_EQ(mgr->GetItemCnt(9), 0);
    EXPECT_EQ(mgr->ItemDataText(), "2,0|7,4|1,3") << "map order is the stored order";
    EXPECT_FALSE(mgr->CanUseItem(7)) << "no data record";
    EXPECT_TRUE(mgr->IsItemUseCountCurLevelReachedLimitation(7));
    EXPECT_FALSE(mgr->IsItemUseLimit(7));
    EXPECT_EQ(ItemMgr::GetItemNameForAnalyze(7), "");
    // Adding works without a record: 4 + 1 = 5, saved at once and in the same place in the order.
    mgr->AddItem(7, 1);
    EXPECT_EQ(PlayerPrefs::GetString("ItemData"), "2,0|7,5|1,3");
}

// Each case is loaded by a fresh manager. A faulty entry is dropped whole with one warning while
// its neighbours survive, and the cleaned text replaces the stored one during the start.
TEST_F(ItemsTest, MalformedStoredTextKeepsTheGoodEntriesAndIsRewrittenClean) {
    struct Case {
        const char* stored;
        const char* clean;
        int warnings;
    } cases[] = {
        {"1,3|2", "1,3", 1},                  // missing comma
        {"1,x|2,4", "2,4", 1},                // non-numeric count
        {"one,1|2,2", "2,2", 1},              // non-numeric id
        {"1,-2|2,1", "2,1", 1},               // negative count
        {"70000,1|2,1", "2,1", 1},            // id beyond 16 bits
        {"-1,1|1,1", "1,1", 1},               // negative id
        {"1,99999999999|2,1", "2,1", 1},      // count beyond int
        {"1,2,3|2,1", "2,1", 1},              // extra part
        {"|1,2||2,5|", "1,2|2,5", 0},         // empty pieces are no fault
        {" 1 , 2 |2,5", "1,2|2,5", 0},        // spaces around numbers
        {"1,2|1,3", "1,5", 0},                // a repeated id adds up
        {"garbage", "", 1},
        {",", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::SetString("ItemData", c.stored);
        PlayerPrefs::Save();
        // Opened anew for each case, so the warnings are counted from zero.
        LogCapture cap;
        ItemMgr* mgr = StartItemMgr();
        EXPECT_EQ(mgr->ItemDataText(), c.clean);
        // For "garbage" and "," this is empty text, not the starter set "1,1|2,1": a stored value
        // that holds nothing usable does not count as a first start.
        EXPECT_EQ(PlayerPrefs::GetString("ItemData"), c.clean);
        EXPECT_EQ(cap.Count(LogLevel::Warning), c.warnings);
        for (const game::Item& item : mgr->mItemDataMap) EXPECT_GE(item.mItemCnt, 0);
        // The step completes the destruction, so the next case does not meet the old manager.
        engine::Object::Destroy(mgr->gameObject());
        Step();
    }
}

TEST_F(ItemsTest, CountsNeverGoNegativeOrOverflow) {
    ItemMgr* mgr = StartItemMgr();
    // Drops the events fired while the manager started, so that only the two reductions below are
    // counted.
    mCountEvents = 0;
    // Taking 5 from 1 stops at 0.
    mgr->ReduceItemCnt(ItemMgr::SpinItemID, 5);
    EXPECT_EQ(mgr->GetItemCnt(ItemMgr::SpinItemID), 0);
    mgr->ReduceItemCnt(42, 1);  // absent: nothing changes, the event still fires
    EXPECT_EQ(mgr->GetItemCnt(42), 0);
    EXPECT_EQ(mgr->FindItem(42), nullptr);
    EXPECT_EQ(mCountEvents, 2);
    // A negative amount is accepted but held at the same floor: 1 - 10 gives 0, not -9.
    mgr->AddItem(ItemMgr::LaserItemID, -10);
    EXPECT_EQ(mgr->GetItemCnt(ItemMgr::LaserItemID), 0);
    mgr->AddItem(ItemMgr::LaserItemID, INT_MAX);
    // The sum is capped at INT_MAX. A plain int addition would overflow here, which is undefined
    // behaviour.
    mgr->AddItem(ItemMgr::LaserItemID, 5);
    EXPECT_EQ(mgr->GetItemCnt(ItemMgr::LaserItemID), INT_MAX);
}

// With no play state the use is refused before anything is spent. The limit query also answers
// true then, so a true result does not prove that uses were made.
TEST_F(ItemsTest, ItemsAreUsedOnlyDuringPlay) {
    ItemMgr* mgr = StartItemMgr();
    EXPECT_FALSE(mgr->CanUseItem(ItemMgr::SpinItemID));
    EXPECT_FALSE(mgr->UseItem(ItemMgr::SpinItemID));
    EXPECT_TRUE(mgr->IsItemUseCountCurLevelReachedLimitation(ItemMgr::SpinItemID));
    EXPECT_EQ(mgr->GetItemCnt(ItemMgr::SpinItemID), 1);
}

TEST_F(ItemsTest, SpinUseSpinsTheClusterReportsAndSaves) {
    ItemMgr* mgr = StartItemMgr();
    game::GS_Game* play = StartPlay();
    LogCapture cap;
    // The start has already fired events; from here exactly one is expected for the use.
    mCountEvents = 0;
    EXPECT_TRUE(mgr->UseItem(ItemMgr::SpinItemID));
    EXPECT_TRUE(play->mAnimating) << "the play state spins the cluster";
    EXPECT_EQ(mgr->GetItemCnt(ItemMgr::SpinItemID), 0);
    // No step runs between the use and this check, so the full 3 s are still there.
    EXPECT_FLOAT_EQ(mgr->GetItemCD(ItemMgr::SpinItemID), 3.0f);
    EXPECT_EQ(mgr->FindItem(ItemMgr::SpinItemID)->mItemUseCntCurLevel, 1);
    // Saved as part of the use itself; the entry stays in the list with a count of 0.
    EXPECT_EQ(PlayerPrefs::GetString("ItemData"), "1,0|2,1");
    EXPECT_EQ(mCountEvents, 1);
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "UmengMgr.Use(Spin,1)"));
}

TEST_F(ItemsTest, LaserUseSwitchesTheAimingLineToReflections) {
    ItemMgr* mgr = StartItemMgr();
    StartPlay();
    engine::GameObject* shooterObj = engine::GameObject::Create("Shooter");
    shooterObj->AddComponent<game::Shooter>();
    // The shooter registers itself as mInstance only once it has been stepped.
    Step();
    ASSERT_NE(game::Shooter::mInstance, nullptr);
    EXPECT_FALSE(game::Shooter::mInstance->mShootingLineReflection);
    LogCapture cap;
    EXPECT_TRUE(mgr->UseItem(ItemMgr::LaserItemID));
    EXPECT_TRUE(game::Shooter::mInstance->mShootingLineReflection);
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "UmengMgr.Use(Laser,1)"));
}

TEST_F(ItemsTest, CoolDownAndPerLevelLimitAndTheirResetOnTheNextPlay) {
    // The scene builds nothing, so the play state has to be created again by hand after the load
    // below.
    engine::SceneManager::RegisterScene("Game", [] {});
    // Five of each, so that cool-down and limit are the only possible reasons for a refusal.
    PlayerPrefs::SetString("ItemData", "1,5|2,5");
    ItemMgr* mgr = StartItemMgr();
    StartPlay();
    constexpr uint16_t spin = ItemMgr::SpinItemID;

    ASSERT_TRUE(mgr->UseItem(spin));
    EXPECT_FALSE(mgr->UseItem(spin)) << "cool-down";
    // The first refusal comes from the cool-down alone: one of two uses is spent, so the limit is
    // not reached.
    EXPECT_FALSE(mgr->IsItemUseLimit(spin));
    StepSeconds(1.5f);
    // 3 - 1.5 = 1.5 s, with a tolerance because time advances in whole frames.
    EXPECT_NEAR(mgr->GetItemCD(spin), 1.5f, 0.05f);
    EXPECT_FALSE(mgr->CanUseItem(spin));
    // Altogether 3.1 s have passed, just over the 3 s cool-down.
    StepSeconds(1.6f);
    EXPECT_EQ(mgr->GetItemCD(spin), 0.0f) << "stops at 0";
    ASSERT_TRUE(mgr->UseItem(spin));
    // Lets the second cool-down run out, so the next refusal can only come from the limit of two
    // uses.
    StepSeconds(3.1f);
    EXPECT_FALSE(mgr->UseItem(spin)) << "two uses per level";
    EXPECT_TRUE(mgr->IsItemUseLimit(spin));
    // 5 - 2 = 3: refused attempts cost nothing.
    EXPECT_EQ(mgr->GetItemCnt(spin), 3);

    ASSERT_TRUE(mgr->UseItem(ItemMgr::LaserItemID));
    EXPECT_FALSE(mgr->UseItem(ItemMgr::LaserItemID)) << "one laser per level, no cool-down";
    EXPECT_TRUE(mgr->IsItemUseCountCurLevelReachedLimitation(ItemMgr::LaserItemID));

    // Loading the play scene again (restart, next level) resets the uses, not the counts.
    engine::SceneManager::LoadScene("Game");
    Step();
    // The load removed the old play state, while the manager lives on because its root is kept
    // across scenes.
    StartPlay();
    EXPECT_EQ(mgr->FindItem(spin)->mItemUseCntCurLevel, 0);
    EXPECT_TRUE(mgr->CanUseItem(spin));
    EXPECT_TRUE(mgr->CanUseItem(ItemMgr::LaserItemID));
    EXPECT_EQ(mgr->GetItemCnt(ItemMgr::LaserItemID), 4);
}

TEST_F(ItemsTest, OtherScenesDoNotResetTheUses) {
    engine::SceneManager::RegisterScene("Menu", [] {});
    ItemMgr* mgr = StartItemMgr();
    StartPlay();
    ASSERT_TRUE(mgr->UseItem(ItemMgr::LaserItemID));
    engine::SceneManager::LoadScene("Menu");
    Step();
    // Only loading the play scene clears the uses, so a detour through another scene does not give
    // the laser back.
    EXPECT_EQ(mgr->FindItem(ItemMgr::LaserItemID)->mItemUseCntCurLevel, 1);
}

TEST_F(ItemsTest, AnalyticsNamesFollowTheItemType) {
    auto& tables = StaticData::StaticDataMgr::mInstance();
    tables.mItemDataMap.Add(ItemRow(5, GlobalDefine::EItemFunctionType::AimingLine, 1, 0));
    // The value 9 has no analytics name, so the lookup falls back to the number as text and logs a
    // warning.
    tables.mItemDataMap.Add(ItemRow(6, static_cast<GlobalDefine::EItemFunctionType>(9), 1, 0));
    EXPECT_EQ(ItemMgr::GetItemNameForAnalyze(1), "Spin");
    EXPECT_EQ(ItemMgr::GetItemNameForAnalyze(5), "Laser") << "by type, not by id";
    LogCapture cap;
    EXPECT_EQ(ItemMgr::GetItemNameForAnalyze(6), "9");
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Not set a type name for item"));
    // An id without a record gives an empty name, not a number.
    EXPECT_EQ(ItemMgr::GetItemNameForAnalyze(300), "");
}

TEST_F(ItemsTest, IconsComeFromTheFirstMatchingEntry) {
    // The lookup is static and has to cope with a missing manager.
    EXPECT_EQ(ItemMgr::GetItemBigIcon(1), nullptr) << "no manager";
    ItemMgr* mgr = StartItemMgr();
    auto tex = engine::Texture::Create(4, 4, "icon");
    auto a = engine::Sprite::Create(tex), b = engine::Sprite::Create(tex), c = engine::Sprite::Create(tex);
    // Each entry is id, small icon, big icon. Both entries are for id 2, and the second must never
    // be reached.
    mgr->m_ItemSprites = {{2, a, b}, {2, c, c}};
    EXPECT_EQ(ItemMgr::GetItemSmallIcon(2), a);
    EXPECT_EQ(ItemMgr::GetItemBigIcon(2), b);
    EXPECT_EQ(ItemMgr::GetItemSmallIcon(1), nullptr);
}

}  // namespace
