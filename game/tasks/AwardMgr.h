#pragma once
#include <array>
#include <cstdint>
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/DateTime.h"
#include "game/tasks/TaskAwardCount.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The daily award page: once per calendar day both items, one more of each for every consecutive
// day up to seven, then from one again; a missed day starts again at one. The page works out the
// day when it starts, shows today's and tomorrow's amounts, pays both items at the tap and then
// shows them one dialog after the other.
class AwardMgr : public engine::Behaviour {
public:
    static constexpr int kCycleDays = 7;
    static constexpr float kPopupTaskMenuDelay = 2.0f;
    static constexpr const char* kYearKey = "LastAward_Year";
    static constexpr const char* kMonthKey = "LastAward_Month";
    static constexpr const char* kDayKey = "LastAward_Day";
    static constexpr const char* kDayNumberKey = "LastAwardDayNumber";
    static constexpr const char* kPopupTaskMenu = "PopupTaskMenu";

    // Scene-editor fields.
    engine::Ptr<engine::GameObject> m_AwardDialog;
    engine::Ptr<engine::Text> m_SpinCount;
    engine::Ptr<engine::Text> m_LaserCount;
    engine::Ptr<engine::Text> m_tomorrowSpinCount;
    engine::Ptr<engine::Text> m_tomorrowLaserCount;
    engine::Ptr<engine::Image> m_ItemIcon;
    engine::Ptr<engine::Text> m_ItemCont;
    engine::Ptr<engine::Text> m_Text;
    engine::Ptr<engine::GameObject> m_TakeAwardBtn;
    engine::Ptr<engine::Image> m_checkmark;
    int m_AwardTipPerDay = 1;

    std::array<TaskAwardCount, kCycleDays> mSevendaysAward{};
    // No laser dialog is waiting.
    bool mRecord = true;
    // Day of the streak (1 to 7) paid today.
    int mLastAwardDayNumber = 1;
    bool mSeventhday = false;

    // The stored streak, read defensively: a date that does not exist reads as 2000-01-01, a day
    // number outside 0..6 as 0 (a 7 left by an older run is a completed cycle).
    struct Streak {
        engine::DateTime lastDate;
        int dayNumber = 0;
    };
    static Streak ReadStreak();
    // The streak day paid on `today` after a last collection on `lastDate` at day `storedDay`.
    static int DayToPay(const Streak& streak, const engine::DateTime& today);
    bool TakenToday() const { return mTakenToday; }

    void OnTakeAwardBtn();
    void OnCloseBtn();
    // Pays one item (1 spin, 2 laser) and shows it, or queues its dialog behind the one shown.
    void AwardItem(uint16_t itemID);
    void OnPopupTaskMenu();

    void Start() override;
    // A page put away before the task menu came up takes the menu with it.
    void OnDisable() override { CancelInvoke("OnPopupTaskMenu"); }
    void OnDestroy() override;

private:
    void ShowAmounts(int today);
    void ShowDialog(uint16_t itemID);
    void SetShown(engine::GameObject* obj, bool shown);

    std::deque<uint16_t> mDialogQueue;
    bool mTakenToday = false;
};

}  // namespace game
