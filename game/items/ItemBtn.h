#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/flow/EventMgr.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class UseItemTip;

// The play screen's button of one item: its count, its cool-down while one runs, grey while it
// cannot be used, a video badge when none are left and a video could get more. A tap uses the item,
// opens the shop when none are left, or explains the refusal in its tip.
class ItemBtn : public engine::Behaviour {
public:
    static constexpr engine::Color kUsable{1, 1, 1, 1};
    static constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
    static constexpr const char* kUseLimitTip = "达到本关最大使用次数提示";
    static constexpr const char* kLockedTip = "道具未解锁";
    static constexpr const char* kLockStateChanged = "LockStateChanged";

    // Scene-editor fields.
    int m_ItemID = 0;
    uint16_t m_LockID = 0;
    engine::Ptr<engine::Text> m_CDText;
    engine::Ptr<engine::Text> mCountText;
    engine::Ptr<UseItemTip> m_ItemTip;
    engine::Ptr<engine::GameObject> m_WatchAdImage;
    engine::Ptr<engine::GameObject> m_CountBadge;  // holds mCountText; hidden while the item is locked

    engine::Ptr<engine::Image> mItemBtnImage;
    bool mIsItemUnlocked = true;

    // Whether a lock is open, asked when the button starts, is shown or is tapped, and when a lock
    // changes. Set to the unlock manager's
    // answer; without one every lock counts as closed, as the manager itself answers when absent.
    static inline std::function<bool(uint16_t lockID)> sIsUnlocked;

    // Bound to the button's click.
    void OnItemBtnClick();
    void RefreshCount();
    void OnItemCountChanged(const EventParam& param);
    void OnLockStateChanged(const EventParam& param);
    void RefreshLock();

    // An item button for the screen builders: an element `name` under `parent` holding the frame and
    // the button "Btn" (the item's picture, `icon` such as "Items/Spin_Small") with its count badge,
    // cool-down text and video badge. Place the element; the button is its child.
    static ItemBtn* Create(const std::string& name, engine::Transform* parent, int itemID, uint16_t lockID,
                           const std::string& icon);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    bool CanUse() const;
    void Tint(engine::Color color) const;
    void ShowCDText(bool show) const;
    bool CDTextShown() const;
    void ShowTip(const std::string& strRef) const;
};

}  // namespace game
