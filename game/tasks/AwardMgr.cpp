/*
 * Works out which day of a seven-day streak is due, shows its amounts and pays them on a tap.
 * Start compares the stored date with the clock and settles mLastAwardDayNumber, which the labels,
 * the payment, the dialogs and the stored streak all use afterwards, so it has to run before the
 * tap. OnTakeAwardBtn pays both items and saves; the dialogs only follow, the first at once and
 * the second from a queue that OnCloseBtn empties.
 */
#include "game/tasks/AwardMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/EventMgr.h"
#include "game/items/ItemAwardText.h"
#include "game/items/ItemMgr.h"

namespace game {

using engine::PlayerPrefs;

// With nothing stored, the defaults give 2000-01-01 and day 0, which DayToPay turns into day 1.
AwardMgr::Streak AwardMgr::ReadStreak() {
    Streak streak;
    int y = PlayerPrefs::GetInt(kYearKey, 2000);
    int m = PlayerPrefs::GetInt(kMonthKey, 1);
    int d = PlayerPrefs::GetInt(kDayKey, 1);
    auto date = engine::DateTime::FromCivil(y, m, d);
    if (!date) {
        engine::Log::Warning("AwardMgr:stored award date " + std::to_string(y) + "-" + std::to_string(m) + "-" +
                             std::to_string(d) + " does not exist; read as 2000-01-01");
        date = engine::DateTime::FromCivil(2000, 1, 1);
    }
    streak.lastDate = *date;
    int n = PlayerPrefs::GetInt(kDayNumberKey, 0);
    if (n < 0 || n >= kCycleDays) {
        // A stored 7 is a finished cycle, so it becomes 0 without a warning.
        if (n != kCycleDays)
            engine::Log::Warning("AwardMgr:stored award day " + std::to_string(n) + " is out of range; read as 0");
        n = 0;
    }
    streak.dayNumber = n;
    return streak;
}

int AwardMgr::DayToPay(const Streak& streak, const engine::DateTime& today) {
    // The last date is midnight of its day: the next calendar day is less than two days on.
    double days = std::trunc(today.SecondsSince(streak.lastDate) / 86400.0);
    // After a collection on Monday, Tuesday 23:00 is 47 hours on, which truncates to 1 day and
    // continues the streak; Wednesday 00:00 is 48 hours, or 2 days, and starts again at 1. The
    // stored day is at most 6, so the result stays within 1 to 7.
    return days > 1 ? 1 : streak.dayNumber + 1;
}

void AwardMgr::Start() {
    // Day 1 pays one of each item, day 7 seven of each.
    for (int k = 0; k < kCycleDays; ++k) mSevendaysAward[static_cast<size_t>(k)] = {k + 1, k + 1};
    Streak streak = ReadStreak();
    engine::DateTime now = engine::Clock::Now();
    int n = streak.dayNumber;

    if (streak.lastDate.SameDayAs(now)) {
        mTakenToday = true;
        if (m_checkmark) m_checkmark->gameObject()->SetActive(true);
        SetShown(m_TakeAwardBtn.get(), false);
        // 0 after a collection today: the seventh day was completed.
        mLastAwardDayNumber = n == 0 ? kCycleDays : n;
        mSeventhday = mLastAwardDayNumber == kCycleDays;
        ShowAmounts(mLastAwardDayNumber);
        return;
    }
    mTakenToday = false;
    // OnDisable cancels this call by the same name, so the two strings must match.
    if (isActiveAndEnabled()) Invoke("OnPopupTaskMenu", [this] { OnPopupTaskMenu(); }, kPopupTaskMenuDelay);
    if (m_checkmark) m_checkmark->gameObject()->SetActive(false);
    SetShown(m_TakeAwardBtn.get(), true);
    // Settled here and not at the tap, so the tap pays the amounts on show even if midnight passes
    // in between.
    mLastAwardDayNumber = DayToPay(streak, now);
    mSeventhday = mLastAwardDayNumber == kCycleDays;
    // The amounts that the tap will pay.
    ShowAmounts(mLastAwardDayNumber);
}

void AwardMgr::OnDestroy() { CancelInvoke(); }

void AwardMgr::ShowAmounts(int today) {
    const TaskAwardCount& t = mSevendaysAward[static_cast<size_t>(std::clamp(today, 1, kCycleDays) - 1)];
    // The remainder wraps the week: for day 3 the entries are 2 and 3, paying 3 and 4; for day 7
    // they are 6 and 0, paying 7 and then 1.
    const TaskAwardCount& m = mSevendaysAward[static_cast<size_t>(std::clamp(today, 1, kCycleDays) % kCycleDays)];
    if (m_SpinCount) m_SpinCount->SetText("X" + std::to_string(t.SpinItem));
    if (m_LaserCount) m_LaserCount->SetText("X" + std::to_string(t.LaserItem));
    if (m_tomorrowSpinCount) m_tomorrowSpinCount->SetText("X" + std::to_string(m.SpinItem));
    if (m_tomorrowLaserCount) m_tomorrowLaserCount->SetText("X" + std::to_string(m.LaserItem));
}

void AwardMgr::OnTakeAwardBtn() {
    if (mTakenToday) return;
    // Set before paying, so a second tap cannot pay again.
    mTakenToday = true;
    // Both items are paid and the day stored before any dialog: closing the game in between
    // loses nothing.
    AwardItem(ItemMgr::SpinItemID);
    AwardItem(ItemMgr::LaserItemID);
    engine::DateTime now = engine::Clock::Now();
    PlayerPrefs::SetInt(kYearKey, now.Year());
    PlayerPrefs::SetInt(kMonthKey, now.Month());
    PlayerPrefs::SetInt(kDayKey, now.Day());
    // After the seventh day 0 is stored, so the next day pays 1. On the same day, Start reads that
    // 0 back as day 7.
    PlayerPrefs::SetInt(kDayNumberKey, mSeventhday ? 0 : mLastAwardDayNumber);
    PlayerPrefs::Save();
    SetShown(m_TakeAwardBtn.get(), false);
}

void AwardMgr::AwardItem(uint16_t itemID) {
    // The payment does not wait for the dialog; only the display may be queued.
    if (ItemMgr* items = ItemMgr::mInstance) items->AddItem(itemID, mLastAwardDayNumber);
    bool dialogUp = m_AwardDialog && m_AwardDialog->activeSelf();
    // A waiting entry also sends the new one to the queue, which keeps the dialogs in the order of
    // payment.
    if (dialogUp || !mDialogQueue.empty()) {
        mDialogQueue.push_back(itemID);
        mRecord = false;
        return;
    }
    ShowDialog(itemID);
}

void AwardMgr::ShowDialog(uint16_t itemID) {
    SetShown(m_AwardDialog.get(), true);
    if (m_ItemIcon) {
        m_ItemIcon->gameObject()->SetActive(true);
        m_ItemIcon->SetSprite(ItemMgr::GetItemSmallIcon(itemID));
        m_ItemIcon->SetNativeSize();
    }
    if (m_Text) m_Text->SetText(ItemAwardText::Of(itemID));
    if (m_ItemCont) m_ItemCont->SetText(std::to_string(mLastAwardDayNumber));
}

// Hides the dialog, then opens it again at once if another item waits. After a tap, the first
// close brings up the laser item and the second leaves the dialog closed.
void AwardMgr::OnCloseBtn() {
    SetShown(m_AwardDialog.get(), false);
    if (m_checkmark) m_checkmark->gameObject()->SetActive(true);
    if (mDialogQueue.empty()) {
        mRecord = true;
        return;
    }
    uint16_t next = mDialogQueue.front();
    mDialogQueue.pop_front();
    mRecord = mDialogQueue.empty();
    ShowDialog(next);
}

void AwardMgr::OnPopupTaskMenu() { EventMgr::FireEvent(kPopupTaskMenu, std::string()); }

void AwardMgr::SetShown(engine::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

}  // namespace game
