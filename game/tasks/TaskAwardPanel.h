#pragma once
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/EventMgr.h"
#include "game/tasks/TaskAward.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// Shows the items a collected task paid, one dialog after the other. While a dialog is up the
// sprite buttons behind it are locked.
class TaskAwardPanel : public engine::Behaviour {
public:
    static constexpr int kInputLock = 105;

    engine::Ptr<engine::GameObject> m_UIObject;
    engine::Ptr<engine::Image> m_ItemIcon;
    engine::Ptr<engine::Text> m_ItemCont;
    engine::Ptr<engine::Text> m_Text;
    std::deque<TaskAward> mTaskAwards;

    void ShowAwards(const TaskAwardList& awards);
    void OnCloseBtn();
    bool IsShown() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnTaskAwardItem(const EventParam& param);
    void ShowAward(const TaskAward& award);
};

}  // namespace game
