/*
 * Plays wins and losses on the result screen of a built scene and checks what is shown, which ads
 * run and which scene is loaded next. The usual path is locks and stars first, then BuildScene,
 * then Win or Lose, after which Seconds, Frames and RunUntil let game time pass until a button, a
 * panel or a load turns up. Outcomes are read from the screen's own objects, from the ad counters
 * in mAds and from the load requests collected in mLoads. Global progress such as the passed level
 * and the stored stars is shared with the game code, so a test sets it before the step that reads
 * it.
 */
#include <string>

#include "ResultFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/GameResultAwardItemPanel.h"
#include "game/items/UseItemTip.h"

namespace resulttest {
namespace {

using StaticData::GlobalDefine;

// Takes either the button's own object or a parent of it: the object itself is searched first,
// then its children. A failed ASSERT here leaves just this helper, so the calling test records the
// failure and runs on.
void Press(const engine::Ptr<engine::GameObject>& go) {
    ASSERT_TRUE(go);
    auto* b = go->GetComponent<engine::Button>();
    if (!b) b = go->GetComponentInChildren<engine::Button>();
    ASSERT_NE(b, nullptr) << go->name();
    b->Press();
}

// An empty slot counts as zero. Asking for activeInHierarchy means a star under a hidden parent is
// not counted either, so the number is what the player sees.
int StarsShown(const game::GS_Result* r) {
    int n = 0;
    for (auto& s : r->m_Win_Stars) n += s && s->activeInHierarchy();
    return n;
}

TEST_F(ResultTest, AutoNextNeedsThreeStarsTheFurthestLevelAndAnOpenNextLevel) {
    BuildScene();
    struct Case {
        const char* what;
        int stars, level, passed;
        int lockLevel, lockNeed;  // lockLevel 0: no level lock at all
        int totalStars;
        bool expected;
    };
    const Case cases[] = {
        {"closed lock far ahead", 3, 12, 12, 20, 99, 36, true},
        {"closed lock at the next level", 3, 12, 12, 13, 99, 36, false},
        {"lock at the next level already open", 3, 12, 12, 13, 30, 36, true},  // no closed lock: the next level is open
        {"open lock at 13, closed one at 20", 3, 12, 12, 13, 30, 36, true},
        {"replay of an earlier level", 3, 5, 12, 20, 99, 36, false},
        {"two stars", 2, 12, 12, 20, 99, 36, false},
        {"no next level in the table", 3, kLastLevel, kLastLevel, 30, 99, 60, false},
    };
    for (const Case& c : cases) {
        auto& locks = StaticData::StaticDataMgr::mInstance().mLockDataMap;
        // The rows share one scene, so the locks of the previous row must go before this row adds
        // its own.
        locks.Clear();
        if (c.lockLevel) AddLock(1, c.lockNeed, GlobalDefine::ELockType::Level, c.lockLevel);
        // The row is picked by its label, so a change to that text in the table has to be made
        // here too. It is the one row with two level locks: 13 opens with 36 of 30 stars, 20 stays
        // closed with 36 of 99.
        if (std::string(c.what) == "open lock at 13, closed one at 20") AddLock(2, 99, GlobalDefine::ELockType::Level, 20);
        AddLock(3, 0, GlobalDefine::ELockType::Item, 14);  // item locks never gate levels
        SetStars(c.totalStars);
        // Runs after both the locks and the star total are in place, since the open or closed
        // states follow from the two together. With 36 stars a lock needing 30 opens and one
        // needing 99 does not.
        game::UnlockMgr::UpdateLockStates();
        logic->mCurStar = c.stars;
        game::GlobalData::sCurLevel = static_cast<uint16_t>(c.level);
        game::GlobalData::sCurPassedLevel = c.passed;
        EXPECT_EQ(result->CanAutoNext(), c.expected) << c.what;
    }
}

TEST_F(ResultTest, ThreeStarWinMovesOnToTheNextLevelAfterTheProgressBar) {
    AddLock(1, 99, GlobalDefine::ELockType::Level, 20);
    BuildScene();
    Win(12, 3, 250);
    EXPECT_EQ(EffectCounts()["Win"], 1);
    ASSERT_TRUE(RunUntil([&] { return ButtonsShown(); }, 10));
    EXPECT_EQ(StarsShown(result), 3);
    // One glow for each of the three stars.
    EXPECT_EQ(EffectCounts()["StarGlow2"], 3);
    EXPECT_EQ(result->m_Win_LevelText->text(), "12");
    EXPECT_EQ(result->m_Win_ScoreText->text(), "250");
    EXPECT_FALSE(Shown(result->m_WatchAdGet3StarsBtn)) << "three stars already";
    ASSERT_TRUE(Shown(result->m_Win_AutoNextProgress->gameObject()));
    EXPECT_EQ(mAds->interstitials, 0) << "the first win of a run shows none";

    // Brackets the moment of the automatic move: at 2.4 s the bar is nearly full with no curtain
    // yet, and at 2.6 s the curtain is up.
    Seconds(2.4f);
    EXPECT_GT(result->m_Win_AutoNextProgress->value(), 0.9f);
    EXPECT_FALSE(game::ScreenSwitchBlackout::IsShowing());
    Seconds(0.2f);
    EXPECT_TRUE(game::ScreenSwitchBlackout::IsShowing());
    // The curtain comes first and the load follows behind it, so nothing may have been requested
    // at this point.
    EXPECT_TRUE(mLoads.empty());
    ASSERT_TRUE(RunUntil([&] { return !mLoads.empty(); }, 1.3f));
    EXPECT_EQ(mLoads[0].scene, "Game");
    EXPECT_EQ(mLoads[0].curLevel, 13);
    EXPECT_EQ(mLoads[0].levelID, 13);
}

TEST_F(ResultTest, LockedNextLevelShowsTheTipAndReturnsToTheMap) {
    AddLock(1, 99, GlobalDefine::ELockType::Level, 13);
    BuildScene();
    Win(12, 3);
    ASSERT_TRUE(RunUntil([&] { return ButtonsShown(); }, 10));
    EXPECT_FALSE(Shown(result->m_Win_AutoNextProgress->gameObject()));
    // Longer than the 2.6 s within which an open next level would have brought up the curtain, so
    // an empty list means no move rather than a late one.
    Seconds(3.0f);
    EXPECT_TRUE(mLoads.empty()) << "no automatic move";

    Press(result->m_Win_ContinueBtn);
    EXPECT_TRUE(result->m_Win_NextLevelLockedTip->IsFading());
    // The tip gets its time on screen: 1.9 s after the press the curtain has still not started,
    // and the load to the map comes after that.
    Seconds(1.9f);
    EXPECT_FALSE(game::ScreenSwitchBlackout::IsShowing());
    ASSERT_TRUE(RunUntil([&] { return !mLoads.empty(); }, 1.5f));
    EXPECT_EQ(mLoads[0].scene, "Menu");
    EXPECT_TRUE(MenuOpenedOnTheMap());
}

TEST_F(ResultTest, ReplayedLevelGoesOnOnlyByTheButton) {
    AddLock(1, 99, GlobalDefine::ELockType::Level, 20);
    BuildScene();
    // Level 5 with 12 already passed is a replay. Three stars and an open level 6 are then not
    // enough for the automatic move, but the button still leads there.
    game::GlobalData::sCurPassedLevel = 12;
    Win(5, 3, 250, false);
    ASSERT_TRUE(RunUntil([&] { return ButtonsShown(); }, 10));
    Seconds(3.0f);
    EXPECT_TRUE(mLoads.empty());
    Press(result->m_Win_ContinueBtn);
    Press(result->m_Win_ReturnBtn);  // ignored: the curtain is already running
    ASSERT_TRUE(RunUntil([&] { return !mLoads.empty(); }, 1.5f));
    // Gives a second load, from the return button pressed above, time to appear before the count
    // is checked.
    Seconds(1.0f);
    ASSERT_EQ(mLoads.size(), 1u);
    EXPECT_EQ(mLoads[0].scene, "Game");
    EXPECT_EQ(mLoads[0].curLevel, 6);
    EXPECT_FALSE(game::MenuMgr::sJumpToLevelPageAtStartup);
}

TEST_F(ResultTest, RestartReloadsTheLevel) {
    BuildScene();
    // On the last level there is no next one to open, so a load of this same level can come from
    // the restart alone.
    Win(kLastLevel, 3);
    ASSERT_TRUE(RunUntil([&] { return ButtonsShown(); }, 10));
    Press(result->m_Win_RestartBtn);
    ASSERT_TRUE(RunUntil([&] { return !mLoads.empty(); }, 1.5f));
    EXPECT_EQ(mLoads[0].scene, "Game");
    EXPECT_EQ(mLoads[0].levelID, kLastLevel);
    EXPECT_FALSE(game::MenuMgr::sJumpToLevelPageAtStartup);
}

TEST_F(ResultTest, NextLevelButtonAfterTheLastLevelReturnsToTheMap) {
    BuildScene();
    Win(kLastLevel, 3);
    // Calls the handler straight after the win, without waiting for the buttons to appear.
    result->OnContinueButton();
    ASSERT_TRUE(RunUntil([&] { return !mLoads.empty(); }, 1.5f));
    EXPECT_EQ(mLoads[0].scene, "Menu");
    EXPECT_TRUE(MenuOpenedOnTheMap());
}

TEST_F(ResultTest, ThreeStarVideoChangesOnlyTheStoredStars) {
    AddLock(1, 99, GlobalDefine::ELockType::Level, 20);
    BuildScene();
    Win(12, 2, 250);
    // Cleared so that a value found after the video would show that it had touched the award.
    logic->mAwardItemID = 0;
    ASSERT_TRUE(RunUntil([&] { return Shown(result->m_WatchAdGet3StarsBtn); }, 10));
    EXPECT_EQ(StarsShown(result), 2) << "two stars: the third slot stays empty";
    // The win's own glows are already counted, so the video is measured from here. It makes all
    // three stars glow again, not just the added one, hence the later plus three.
    const int glowsBefore = EffectCounts()["StarGlow2"];

    mAds->videoCompletes = false;
    Press(result->m_WatchAdGet3StarsBtn);
    EXPECT_EQ(mAds->videos, 1);
    EXPECT_EQ(game::GlobalData::GetLevelStars(12), 2) << "a video closed early grants nothing";
    EXPECT_EQ(StarsShown(result), 2);

    mAds->videoCompletes = true;
    Press(result->m_WatchAdGet3StarsBtn);
    EXPECT_EQ(game::GlobalData::GetLevelStars(12), 3);
    EXPECT_EQ(StarsShown(result), 3);
    EXPECT_EQ(EffectCounts()["StarGlow2"], glowsBefore + 3);
    // The play keeps its two stars while the stored record says three. CanAutoNext goes by this
    // value, which is why nothing moves on at the end.
    EXPECT_EQ(logic->mCurStar, 2);
    EXPECT_EQ(logic->mCurLevelScore, 250);
    EXPECT_EQ(logic->mAwardItemID, 0);
    EXPECT_EQ(game::GlobalData::GetLevelStars(13), 0);

    ASSERT_TRUE(RunUntil([&] { return ButtonsShown(); }, 5));
    Seconds(3.0f);
    EXPECT_TRUE(mLoads.empty()) << "the play's two stars do not move on by themselves";
}

TEST_F(ResultTest, InterstitialOnEverySecondWinAndEveryLoss) {
    mAds->videoReady = false;
    BuildScene();
    // Running totals after wins one to four: the second and the fourth win add an interstitial,
    // the first and third do not.
    const int expected[] = {0, 1, 1, 2};
    for (int win = 1; win <= 4; ++win) {
        Win(3, 2);
        Frames(2);
        EXPECT_EQ(mAds->interstitials, expected[win - 1]) << "win " << win;
    }
    ASSERT_TRUE(RunUntil([&] { return ButtonsShown(); }, 10));
    EXPECT_FALSE(Shown(result->m_WatchAdGet3StarsBtn)) << "no video ready, no offer";
    Lose("HitWall");
    // Both losses add one whatever the win count is: two become three, then four.
    EXPECT_EQ(mAds->interstitials, 3);
    Lose("HitBomb");
    EXPECT_EQ(mAds->interstitials, 4);
    EXPECT_FALSE(Shown(result->m_WinUI));
}

TEST_F(ResultTest, LossShowsItsReasonAndTheRightSpinOffer) {
    BuildScene();
    items->AddItem(game::ItemMgr::SpinItemID, 2);
    // Read back instead of assuming two, as the inventory may already hold some. The same number
    // later empties it exactly.
    const int owned = items->GetItemCnt(game::ItemMgr::SpinItemID);
    // Must be read before the loss, because the slide moves the banner away from its place. The
    // bomb banner is later measured against this same height.
    const float bannerRest = result->m_Lose_Tip1_HitWall->transform()->localPosition().y;
    Lose("HitWall");
    EXPECT_TRUE(Shown(result->m_LoseUI));
    EXPECT_TRUE(Shown(result->m_Lose_Tip1_HitWall));
    EXPECT_FALSE(Shown(result->m_Lose_Tip1_HitBomb));
    EXPECT_GT(result->m_Lose_Tip1_HitWall->transform()->localPosition().y, bannerRest + 1) << "slides in from above";
    Seconds(1.1f);
    EXPECT_TRUE(Shown(result->m_Lose_UseItemTip));
    ASSERT_TRUE(Shown(result->m_Lose_UseSpinItemUI));
    EXPECT_EQ(result->m_Lose_SpinCountText->text(), std::to_string(owned));
    EXPECT_FALSE(Shown(result->m_Lose_AdSpinUI));
    EXPECT_FALSE(Shown(result->m_Lose_BuyItemUI));
    EXPECT_NEAR(result->m_Lose_Tip1_HitWall->transform()->localPosition().y, bannerRest, 0.5f)
        << "the banner slid back to its place";

    // No spin left and no purchases in this build: the video offer, which grants one.
    items->AddItem(game::ItemMgr::SpinItemID, -owned);
    // The reason is written with a small h here and must still bring up the bomb banner.
    Lose("hitBomb");
    EXPECT_TRUE(Shown(result->m_Lose_Tip1_HitBomb));
    EXPECT_FALSE(Shown(result->m_Lose_Tip1_HitWall));
    Seconds(1.1f);
    EXPECT_NEAR(result->m_Lose_Tip1_HitBomb->transform()->localPosition().y, bannerRest, 0.5f);
    ASSERT_TRUE(Shown(result->m_Lose_AdSpinUI));
    EXPECT_FALSE(Shown(result->m_Lose_UseSpinItemUI));
    Press(result->m_Lose_AdSpinUI);
    // The count was brought to zero above, so this one spin is the video's grant.
    EXPECT_EQ(items->GetItemCnt(game::ItemMgr::SpinItemID), 1);
    ASSERT_TRUE(Shown(result->m_Lose_UseSpinItemUI)) << "the granted spin refreshes the offer";
    EXPECT_EQ(result->m_Lose_SpinCountText->text(), "1");
    EXPECT_FALSE(Shown(result->m_Lose_AdSpinUI));
    Press(result->m_Lose_UseSpinItemUI);
    Frames(2);
    EXPECT_EQ(CurrentState(), "Game");
    ASSERT_FALSE(play->mEntries.empty());
    // The last entry tells how play was resumed: through the spin, not as a fresh start.
    EXPECT_EQ(play->mEntries.back(), "UseSpinToContinue");

    // The spin's uses in this level are used up: no offer at all.
    items->FindItem(game::ItemMgr::SpinItemID)->mItemUseCntCurLevel = 1;
    Lose("HitWall");
    Seconds(1.1f);
    EXPECT_FALSE(Shown(result->m_Lose_UseItemTip));
    EXPECT_FALSE(Shown(result->m_Lose_UseSpinItemUI));

    Press(result->m_Lose_ReturnBtn);
    ASSERT_TRUE(RunUntil([&] { return !mLoads.empty(); }, 1.5f));
    EXPECT_EQ(mLoads[0].scene, "Menu");
    EXPECT_TRUE(MenuOpenedOnTheMap());
}

TEST_F(ResultTest, ZeroScoreSkipsTheCountUp) {
    BuildScene();
    Win(3, 1, 0);
    ASSERT_TRUE(RunUntil([&] { return Shown(result->m_Win_ScoreBg); }, 10));
    // A single frame is enough for the final text, as there is nothing to count up to.
    Frames(1);
    EXPECT_EQ(result->m_Win_ScoreText->text(), "0");
}

TEST_F(ResultTest, UnlockedAndAwardedItemsArePresentedBeforeTheButtons) {
    AddLock(7, 6, GlobalDefine::ELockType::Item, game::ItemMgr::LaserItemID);
    // Three stars now plus three from the win make six, exactly what lock 7 needs, so the laser
    // opens during this win and not before. The check after BuildScene confirms that it starts
    // closed.
    SetStars(3);
    BuildScene();
    ASSERT_FALSE(game::UnlockMgr::IsUnlocked(7));
    logic->mAwardItemID = game::ItemMgr::SpinItemID;
    logic->mAwardItemCount = 2;
    Win(2, 3);
    ASSERT_EQ(result->mUnlockedThingsThisTime.size(), 1u);

    game::GameResultAwardItemPanel* panel = result->m_AwardPanel.get();
    ASSERT_TRUE(RunUntil([&] { return panel->IsShown(); }, 10));
    Seconds(0.2f);  // the title arrives 0.1 s after the panel
    EXPECT_TRUE(Shown(panel->m_UnlockTitle));
    EXPECT_FALSE(Shown(panel->m_AwardTitle));
    EXPECT_NE(panel->m_Text->text().find("Laser"), std::string::npos);
    Seconds(3.0f);
    EXPECT_TRUE(panel->IsShown()) << "waits for the player";
    EXPECT_FALSE(ButtonsShown());
    Press(panel->m_ReturnBtn);
    EXPECT_FALSE(panel->IsShown());

    // The same panel comes back for the second item: the unlock is presented first, then the
    // award, and the buttons wait for both.
    ASSERT_TRUE(RunUntil([&] { return panel->IsShown(); }, 1));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(panel->m_AwardTitle));
    EXPECT_FALSE(Shown(panel->m_UnlockTitle));
    EXPECT_EQ(panel->m_ItemCont->text(), "x2");
    EXPECT_NE(panel->m_Text->text().find("Spin"), std::string::npos);
    Seconds(1.0f);
    Press(panel->m_ReturnBtn);
    EXPECT_TRUE(RunUntil([&] { return ButtonsShown(); }, 5));
}

}  // namespace
}  // namespace resulttest
