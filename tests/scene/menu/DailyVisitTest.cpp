/*
 * Follows one player over several days to check the daily award streak and the award wheel. Each
 * visit fixes the device clock with OpenGameAt, which quits the running game and starts another on
 * the same folder, and then opens the map or the main menu. What a later visit sees therefore
 * comes from what the earlier ones saved. Pointers to the page or the wheel die with their game
 * and are fetched again after each start.
 */
#include "DailyVisitFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/tasks/AwardMgr.h"
#include "game/tasks/SoundGame.h"

namespace menutest {
namespace {

game::AwardMgr* AwardPage() {
    engine::GameObject* page = TapTarget::Find("AwardPage");
    return page ? page->GetComponent<game::AwardMgr>() : nullptr;
}

// The amount paid equals the day of the streak, from 1 to 7. Missing the 3rd puts the 4th back to
// 1; the 4th to the 10th then pay 1 to 7, and the 11th starts again at 1.
TEST_F(DailyVisitTest, TheAwardStreakDayByDay) {
    struct Visit {
        int day;      // of December 2026
        int paid;     // spins and lasers paid at the tap
        const char* why;
    };
    const Visit visits[] = {
        {1, 1, "a fresh player's first day"},
        {2, 2, "the next day"},
        {4, 1, "a day was skipped"},
        {5, 2, ""},
        {6, 3, ""},
        {7, 4, ""},
        {8, 5, ""},
        {9, 6, ""},
        {10, 7, "the seventh day of the streak"},
        {11, 1, "the eighth starts over"},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(std::to_string(v.day) + " December: " + v.why);
        OpenGameAt(At(2026, 12, v.day, 9, 30));
        OpenMapWithAwardPage();
        game::AwardMgr* award = AwardPage();
        ASSERT_NE(award, nullptr) << "the page is up on the map";
        ASSERT_FALSE(award->TakenToday());
        // Items pile up from visit to visit, so the payment is measured against the counts just
        // before the tap.
        const int spins = ItemCount(1), lasers = ItemCount(2);
        Tap("AwardPage/Panel/TakeAwardBtn");
        EXPECT_EQ(ItemCount(1), spins + v.paid);
        EXPECT_EQ(ItemCount(2), lasers + v.paid) << "both items are paid at the tap";
        // One dialog per item, each with the day's amount.
        for (int dialog = 0; dialog < 2; ++dialog) {
            ASSERT_NE(TapTarget::Find("AwardDialog"), nullptr) << "dialog " << dialog;
            EXPECT_EQ(award->m_ItemCont->text(), std::to_string(v.paid));
            Tap("AwardDialog/Panel/OkBtn");
        }
        EXPECT_EQ(TapTarget::Find("AwardDialog"), nullptr);
        EXPECT_TRUE(award->m_checkmark->gameObject()->activeSelf());
        EXPECT_FALSE(award->m_TakeAwardBtn->activeSelf());
    }
    // Back later on the last day: taken, nothing more to take.
    OpenGameAt(At(2026, 12, 11, 21, 0));
    OpenMapWithAwardPage();
    ASSERT_NE(AwardPage(), nullptr);
    EXPECT_TRUE(AwardPage()->TakenToday());
    EXPECT_EQ(TapTarget::Find("AwardPage/Panel/TakeAwardBtn"), nullptr);
    // The 11th was day one of a new streak, so the page shows 1 for today and 2 for tomorrow.
    EXPECT_EQ(AwardPage()->m_SpinCount->text(), "X1");
    EXPECT_EQ(AwardPage()->m_tomorrowSpinCount->text(), "X2");
}

// From 00:05 to 20:10 is 1205 minutes, which holds 100 full periods of 12 minutes with 5 minutes
// left over.
TEST_F(DailyVisitTest, TheWheelPaysThreeAwardsThenHidesForTheDay) {
    // The game quit from the main menu just after midnight: 100 twelve-minute periods by 20:10.
    OpenGameAt(At(2026, 12, 17, 0, 5));
    OpenMainMenu();
    game::SoundGame* wheel = Wheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->IsOpen()) << "a first show is a new day";
    EXPECT_EQ(wheel->mCurRotationCount, 0);
    OpenGameAt(At(2026, 12, 17, 20, 10));
    OpenMainMenu();
    wheel = Wheel();
    ASSERT_EQ(wheel->mCurRotationCount, 100) << "time away counts up to the first award";
    EXPECT_EQ(wheel->m_RotationCount->text(), "100");

    // The awards alternate between two items: the first, the second, then the first again.
    const uint16_t items[] = {wheel->m_ProductionItemIDs[0], wheel->m_ProductionItemIDs[1],
                              wheel->m_ProductionItemIDs[0]};
    for (int award = 0; award < 3; ++award) {
        SCOPED_TRACE("award " + std::to_string(award + 1));
        const int before = ItemCount(items[award]);
        // The player drives the wheel round by dragging it until the award show is over.
        ASSERT_TRUE(DragWheelUntil([&] { return wheel->mCurAwardCount == award + 1 && !wheel->mAnimating; }, 240));
        EXPECT_EQ(ItemCount(items[award]), before + 1);
    }
    // The third award closes the wheel and sets its count back to 0.
    EXPECT_FALSE(wheel->IsOpen()) << "no award is left today";
    EXPECT_EQ(wheel->mCurRotationCount, 0);

    // Still closed later today, open again tomorrow.
    OpenGameAt(At(2026, 12, 17, 23, 0));
    OpenMainMenu();
    EXPECT_FALSE(Wheel()->IsOpen());
    OpenGameAt(At(2026, 12, 18, 8, 0));
    OpenMainMenu();
    EXPECT_TRUE(Wheel()->IsOpen());
    EXPECT_EQ(Wheel()->mCurAwardCount, 0);
}

// An award taken at 20:10 followed by a start at 12:00 on the same day means that the clock has
// gone backwards.
TEST_F(DailyVisitTest, AClockSetBeforeTheLastAwardHidesTheWheel) {
    OpenGameAt(At(2026, 12, 17, 0, 5));
    OpenMainMenu();
    OpenGameAt(At(2026, 12, 17, 20, 10));
    OpenMainMenu();
    game::SoundGame* wheel = Wheel();
    ASSERT_TRUE(DragWheelUntil([&] { return wheel->mCurAwardCount == 1 && !wheel->mAnimating; }, 60));
    // Capturing begins before the game is started again, so that a message logged during the start
    // is caught too.
    engine::LogCapture log;
    OpenGameAt(At(2026, 12, 17, 12, 0));
    OpenMainMenu();
    EXPECT_TRUE(log.Contains("Cheated"));
    EXPECT_FALSE(Wheel()->IsOpen());
}

}  // namespace
}  // namespace menutest
