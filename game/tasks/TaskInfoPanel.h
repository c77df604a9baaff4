#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/EventMgr.h"

namespace engine {
class GameObject;
class Button;
class Text;
}  // namespace engine

namespace game {

class Task;
class TaskAnimation;
class TaskButtonGroup;

// One entry of the task menu: the task's current page, its time left and progress, and the OK,
// next, previous and take-award buttons.
class TaskInfoPanel : public engine::Behaviour {
public:
    struct SubInfoPanelDeclaration {
        std::string m_Name;
        engine::Ptr<engine::GameObject> m_Object;
    };

    static constexpr int kSecondsPerDay = 86400;

    // Scene-editor fields.
    std::vector<SubInfoPanelDeclaration> m_SubInfoPanels;
    engine::Ptr<engine::Button> m_OkButton;
    engine::Ptr<engine::Button> m_NextButton;
    engine::Ptr<engine::Button> m_PreviousButton;
    engine::Ptr<engine::Button> m_TakeAwardButton;
    engine::Ptr<engine::Text> m_LeftTimeText;
    engine::Ptr<engine::GameObject> m_LeftTimeBgObj;
    engine::Ptr<engine::Text> m_ProgressText;
    engine::Ptr<engine::GameObject> m_ProgressTextBg;

    // Given by the menu that builds the entry.
    std::string mSingleTask;  // name of the task shown
    engine::Ptr<TaskAnimation> mTaskMenuDownAnimation;
    engine::Ptr<TaskButtonGroup> mDeleteTaskMenu;
    engine::Ptr<engine::GameObject> mCloseButton;
    // Set by a page that takes over the OK button; true closes the entry.
    std::function<bool()> m_TaskInfoPageOkButtonHandler;

    Task* task() const;
    void LoadTaskInfo();
    void UpdateLeftTime();
    void UpdateProgress();
    // "1:05", "59:59"; above a day the days rounded up with "Day(s)" or "天".
    static std::string LeftTimeText(double seconds);

    void OnOkBtn();
    void OnNextBtn();
    void OnPreviousBtn();
    void OnTakeAwardBtn();
    void OnCloseBtn();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnTaskChanged(const EventParam& param);
    static void SetShown(engine::GameObject* obj, bool shown);
};

}  // namespace game
