/*
 * Exercises the daily award page: which amounts it shows, what a tap pays and how the streak goes
 * on from day to day. Open sets the clock and builds a fresh page, Collect taps and closes its
 * dialogs, and the tests compare labels, item counts and stored values. The streak lives in
 * PlayerPrefs, as the date and day number of the last award, so it carries over from one Open to
 * the next within a test. Some tests write those values first to start in mid-streak.
 */
#include <string>
#include <vector>

#include "TasksFixture.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/tasks/AwardMgr.h"

namespace {

using engine::PlayerPrefs;
using game::AwardMgr;
using taskstest::At;

class AwardMgrTest : public taskstest::TasksTest {
protected:
    void SetUp() override {
        TasksTest::SetUp();
        // The page asks for the task menu through an event; counting it here lets the tests check
        // the pop-up without building that menu.
        game::EventMgr::AddEventHandler(AwardMgr::kPopupTaskMenu,
                                        game::EventHandler::Make(static_cast<const void*>(this),
                                                                 [this](const game::EventParam&) { ++mPopups; }));
    }
    // The award page as the menu opens it on `day`.
    AwardMgr* Open(const engine::DateTime& day) {
        if (mPage) engine::Object::Destroy(mPage->gameObject());
        Step();
        SetClock(day);
        engine::GameObject* go = engine::GameObject::Create("AwardPage");
        auto text = [go](const char* name) { return engine::UI::CreateText(name, go->transform(), ""); };
        mPage = go->AddComponent<AwardMgr>();
        mPage->m_SpinCount = text("Spin");
        mPage->m_LaserCount = text("Laser");
        mPage->m_tomorrowSpinCount = text("TomorrowSpin");
        mPage->m_tomorrowLaserCount = text("TomorrowLaser");
        mPage->m_ItemCont = text("Count");
        mPage->m_Text = text("Text");
        mPage->m_AwardDialog = engine::GameObject::Create("Dialog", go->transform());
        mPage->m_AwardDialog->SetActive(false);
        mPage->m_TakeAwardBtn = engine::GameObject::Create("Take", go->transform());
        mPage->m_checkmark = engine::UI::CreateImage("Check", go->transform());
        // The page has its labels filled by the end of this frame, so its widgets have to be
        // assigned and the clock set before it.
        Step();
        return mPage;
    }
    std::string Today() const { return mPage->m_SpinCount->text() + "/" + mPage->m_LaserCount->text(); }
    std::string Tomorrow() const {
        return mPage->m_tomorrowSpinCount->text() + "/" + mPage->m_tomorrowLaserCount->text();
    }
    bool TakeShown() const { return mPage->m_TakeAwardBtn->activeSelf(); }
    // Taps the take button and closes every dialog; answers the spins and lasers paid.
    std::pair<int, int> Collect() {
        int spins = mItems->GetItemCnt(1), lasers = mItems->GetItemCnt(2);
        mPage->OnTakeAwardBtn();
        // Two dialogs are expected, one per item; the limit of three ends the loop even if the
        // dialog never closes.
        for (int i = 0; i < 3 && mPage->m_AwardDialog->activeSelf(); ++i) mPage->OnCloseBtn();
        return {mItems->GetItemCnt(1) - spins, mItems->GetItemCnt(2) - lasers};
    }

    AwardMgr* mPage = nullptr;
    int mPopups = 0;
};

// One visit of the page per line, in order, on a fresh player.
struct Visit {
    engine::DateTime day;
    const char* shownBefore;  // today's amounts before the tap
    int paid;                 // of each item; 0: already taken that day
    int storedAfter;
};

TEST_F(AwardMgrTest, StreakDayByDay) {
    const Visit visits[] = {
        {At(2026, 12, 1, 9), "X1/X1", 1, 1},
        {At(2026, 12, 1, 18), "X1/X1", 0, 1},  // again the same day: taken
        {At(2026, 12, 2, 8), "X2/X2", 2, 2},
        {At(2026, 12, 4, 8), "X1/X1", 1, 1},  // 3 December skipped
        {At(2026, 12, 5, 8), "X2/X2", 2, 2},
        {At(2026, 12, 6, 8), "X3/X3", 3, 3},
        {At(2026, 12, 7, 8), "X4/X4", 4, 4},
        {At(2026, 12, 8, 8), "X5/X5", 5, 5},
        {At(2026, 12, 9, 8), "X6/X6", 6, 6},
        {At(2026, 12, 10, 23, 59), "X7/X7", 7, 0},
        {At(2026, 12, 11, 0, 1), "X1/X1", 1, 1},  // the eighth day starts over
    };
    // Stored state runs on from row to row, so their order matters: 2 December stores 2, and 4
    // December pays 1 again because the 3rd was missed. The calendar date decides, not the hours
    // between: 23:59 on the 10th and 00:01 on the 11th are two award days.
    for (const auto& v : visits) {
        SCOPED_TRACE(v.day.ToString());
        Open(v.day);
        EXPECT_EQ(Today(), v.shownBefore);
        EXPECT_EQ(TakeShown(), v.paid > 0);
        if (v.paid > 0) {
            auto [spins, lasers] = Collect();
            EXPECT_EQ(spins, v.paid);
            EXPECT_EQ(lasers, v.paid);
        }
        // A collected seventh day stores 0, so the next day comes out as 1; on a row with nothing
        // to pay the value stays as it was.
        EXPECT_EQ(PlayerPrefs::GetInt("LastAwardDayNumber"), v.storedAfter);
    }
}

TEST_F(AwardMgrTest, FirstVisitShowsTomorrowAndPopsTheTaskMenu) {
    Open(At(2026, 12, 1, 9));
    EXPECT_EQ(Tomorrow(), "X2/X2");
    EXPECT_FALSE(mPage->m_checkmark->gameObject()->activeSelf());
    // Waited out before Collect, because the pop-up comes only while the award is untaken.
    StepSeconds(2.1f);
    EXPECT_EQ(mPopups, 1);
    Collect();
    EXPECT_TRUE(mPage->m_checkmark->gameObject()->activeSelf());
    Open(At(2026, 12, 1, 10));
    EXPECT_TRUE(mPage->m_checkmark->gameObject()->activeSelf());
    EXPECT_EQ(Today(), "X1/X1");
    EXPECT_EQ(Tomorrow(), "X2/X2");
    StepSeconds(2.1f);
    EXPECT_EQ(mPopups, 1) << "no pop-up once taken";
}

TEST_F(AwardMgrTest, SeventhDayTakenShowsSevenAndTomorrowOne) {
    PlayerPrefs::SetInt("LastAward_Year", 2026);
    PlayerPrefs::SetInt("LastAward_Month", 12);
    PlayerPrefs::SetInt("LastAward_Day", 6);
    PlayerPrefs::SetInt("LastAwardDayNumber", 6);
    // The stored 6 December is yesterday, so the streak goes on with day 7.
    Open(At(2026, 12, 7, 9));
    EXPECT_EQ(Tomorrow(), "X1/X1");
    Collect();
    Open(At(2026, 12, 7, 10));
    // Taking day 7 stores 0, yet for the rest of that day the page has to show 7.
    EXPECT_EQ(Today(), "X7/X7");
    EXPECT_EQ(Tomorrow(), "X1/X1");
}

TEST_F(AwardMgrTest, BothItemsArePaidAtTheTap) {
    Open(At(2026, 12, 1, 9));
    int lasers = mItems->GetItemCnt(2);
    mPage->OnTakeAwardBtn();
    EXPECT_EQ(mItems->GetItemCnt(2), lasers + 1) << "the laser is not waiting for the first dialog to close";
    EXPECT_TRUE(mPage->m_AwardDialog->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("LastAward_Day"), 1);
    // The game closes with the spin dialog up: the next visit that day finds it taken.
    Open(At(2026, 12, 1, 12));
    EXPECT_FALSE(TakeShown());
    // Called directly although the button is hidden: the method itself must refuse a second award.
    mPage->OnTakeAwardBtn();
    EXPECT_EQ(mItems->GetItemCnt(2), lasers + 1) << "a second tap pays nothing";
}

TEST_F(AwardMgrTest, OneDialogPerItem) {
    Open(At(2026, 12, 1, 9));
    mPage->OnTakeAwardBtn();
    ASSERT_TRUE(mPage->m_AwardDialog->activeSelf());
    // mRecord is false while the spin dialog is up and true for the laser's.
    EXPECT_FALSE(mPage->mRecord);
    mPage->OnCloseBtn();
    EXPECT_TRUE(mPage->m_AwardDialog->activeSelf()) << "the laser's dialog follows";
    EXPECT_TRUE(mPage->mRecord);
    mPage->OnCloseBtn();
    EXPECT_FALSE(mPage->m_AwardDialog->activeSelf());
}

struct StoredCase {
    int dayNumber;
    int year, month, day;
    const char* shown;
};

TEST_F(AwardMgrTest, OutOfRangeStoredValuesAreClamped) {
    const StoredCase cases[] = {
        {7, 2026, 11, 30, "X1/X1"},     // a seventh day left open by an older run
        {99, 2026, 11, 30, "X1/X1"},
        {-4, 2026, 11, 30, "X1/X1"},
        {3, 2026, 13, 45, "X1/X1"},     // a date that does not exist: a long time ago
        {7, 2026, 12, 1, "X7/X7"},      // taken today on the seventh day
    };
    // Nothing is collected, so each row is judged by the values written here. 30 November is
    // yesterday: a day number n from 1 to 6 would show n + 1, whereas 7, 99 and -4 start over at
    // 1. The fourth row's 3 would lead to 4 if its date counted as yesterday.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dayNumber);
        PlayerPrefs::SetInt("LastAwardDayNumber", c.dayNumber);
        PlayerPrefs::SetInt("LastAward_Year", c.year);
        PlayerPrefs::SetInt("LastAward_Month", c.month);
        PlayerPrefs::SetInt("LastAward_Day", c.day);
        Open(At(2026, 12, 1, 9));
        EXPECT_EQ(Today(), c.shown);
    }
}

}  // namespace
