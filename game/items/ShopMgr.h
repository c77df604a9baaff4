#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/EventMgr.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The shop window over the level map or the play screen: the counts of both items and a rewarded
// video that grants one of each. While it is open it holds the sprite buttons' input lock (10), so
// the sprite buttons behind it do not fire. One shop per scene; a second destroys itself.
class ShopMgr : public engine::Behaviour {
public:
    static constexpr int kHotControlState = 10;

    static inline ShopMgr* mInstance = nullptr;

    // Scene-editor fields.
    engine::Ptr<engine::GameObject> m_ShopCanvasAD;  // the window
    engine::Ptr<engine::Button> m_ShowAdBtn;
    engine::Ptr<engine::Text> m_SpinCount, m_LaserCount;      // purchase layout
    engine::Ptr<engine::Text> m_SpinCountAD, m_LaserCountAD;  // video layout
    engine::Ptr<engine::Text> m_DiscountCountdown;            // not driven
    float m_DiscountTime = 0;

    // The callbacks of the current opening; run only while the window is shown.
    std::function<void()> mIapSuccessAction;
    std::function<void()> mIapFailedAction;
    bool mNeedResetUIHotControlState = false;

    // Opens the shop of this scene, if there is one. An open shop keeps its first caller's actions.
    static void Show(std::function<void()> successAction, std::function<void()> failedAction);

    void OnWatchAdBtn();
    void OnReturnBtn();
    void UpdateItemCount();
    void UpdateShowAdBtn();
    bool IsShown() const;

    // The shop with its window (closed) under a canvas object, for the screen builders.
    static ShopMgr* Create(engine::Transform* parent);

    void OnIapSuccess(const EventParam& param);
    void OnIapFailed(const EventParam& param);

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Open(std::function<void()> successAction, std::function<void()> failedAction);
    // Gives the input lock back if it still holds the shop's value.
    bool ReleaseInputLock();
};

}  // namespace game
