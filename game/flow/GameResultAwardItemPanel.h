#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The result screen's pop-up that presents one item: newly unlocked by this win's stars, or awarded
// for the first three-star win of a level. The win routine waits until the player closes it.
class GameResultAwardItemPanel : public engine::Behaviour {
public:
    static constexpr float kStartAlpha = 0.3f;
    static constexpr float kFullAlpha = 0.85f;
    static constexpr float kFadeSpeed = 3.0f;  // alpha per second

    // Scene-editor fields.
    engine::Ptr<engine::Image> m_BlackBg;
    engine::Ptr<engine::GameObject> m_AwardTitle;
    engine::Ptr<engine::GameObject> m_UnlockTitle;
    engine::Ptr<engine::Image> m_ItemIcon;
    engine::Ptr<engine::Text> m_ItemCont;
    std::vector<engine::Ptr<engine::GameObject>> m_Glows;
    engine::Ptr<engine::GameObject> m_TextBg;
    engine::Ptr<engine::Text> m_Text;
    engine::Ptr<engine::GameObject> m_ReturnBtn;
    std::vector<std::shared_ptr<engine::Sprite>> ItemIcon;  // not read

    engine::Color mBlackColor{0, 0, 0, kStartAlpha};

    // Both are called on the shown panel. An id the item table lacks shows no icon.
    void LoadUnlockItem(int itemID);
    void LoadAwardItem(int itemID);
    // Hides the panel.
    void OnReturnBtn();
    bool IsShown() const;

    // The panel (hidden) under `parent`, for the screen builder.
    static GameResultAwardItemPanel* Create(engine::Transform* parent);

    void OnEnable() override;
    void Update() override;

private:
    void LoadItem(int itemID);
    engine::Routine ShowProcess(engine::Ptr<engine::GameObject> title);

    engine::RoutineId mShowRoutine{};
    bool mHasIcon = false;
};

}  // namespace game
