#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/EventMgr.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class TaskAnimation;

// The task button, which signals the state of the running tasks, and the task menu it opens: one
// entry per listed task, stacked from the top of the holder.
class TaskButtonGroup : public engine::Behaviour {
public:
    static constexpr const char* kPopupTaskMenu = "PopupTaskMenu";

    // Scene-editor fields.
    engine::Ptr<engine::GameObject> m_TaskButtonRootObj;
    engine::Ptr<TaskAnimation> m_ButtonAnimation;
    engine::Ptr<TaskAnimation> m_MenuUpAnimation;
    // Makes one menu entry carrying a TaskInfoPanel.
    std::function<engine::GameObject*(engine::Transform* parent)> m_EntryTemplate;
    engine::Ptr<engine::RectTransform> m_ItemRootTrans;
    engine::Ptr<engine::GameObject> m_Closebtn;
    engine::Ptr<TaskButtonGroup> mRefreshTaskMenu;
    // Called with the holder's new height after the entries are built (the list's scroller).
    std::function<void(float height)> mOnContentResized;

    void UpdateTaskButton();
    void OnTaskBtn();
    void PopupTaskMenu();
    // The entries of the listed tasks; earlier entries are removed first.
    void BuildTaskMenu();
    void DeleteTaskMenu();
    void OnCloseBtn();
    int EntryCount() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The tasks load a moment after the run starts; a button shown before that refreshes then.
    bool mSawTasksLoaded = false;
    void OnTaskChanged(const EventParam& param);
    void OnPopupTaskMenu(const EventParam& param);
};

}  // namespace game
