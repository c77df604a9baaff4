#pragma once
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "game/flow/EventMgr.h"
#include "game/flow/LogicStateBase.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class LevelIcon;
class LevelScroller;

// The level map, the menu scene's state "Level": one icon per level with its stars or lock, the
// player's stars and items, and the shop, video, share and return buttons. Touching an open level
// starts it.
class Menu_Level : public LogicStateBase {
public:
    static constexpr int kChallengeChancePercent = 20;
    static constexpr const char* kFirstVisitGuide = "引导-关卡界面提示";
    static constexpr const char* kUnlockGuide = "引导-关卡解锁提示";
    // Levels passed when the unlock guide is due: the end of the first route.
    static constexpr int kUnlockGuideLevel = 10;
    static constexpr int kVideoItemCount = 2;

    static inline Menu_Level* mInstance = nullptr;

    // Scene-editor fields; each may be absent.
    engine::Ptr<engine::GameObject> m_UIRoot;
    engine::Ptr<engine::Text> m_StarCountText;
    engine::Ptr<engine::GameObject> m_CurLevelGlow;
    engine::Ptr<LevelScroller> m_LevelScroller;
    engine::Ptr<engine::GameObject> m_SoundGameCanvas;
    engine::Ptr<engine::GameObject> m_TaskCanvas;
    engine::Ptr<engine::GameObject> m_Challenge3StarsSign;
    engine::Ptr<engine::GameObject> m_EverydayTask;
    engine::Ptr<engine::GameObject> m_WatchAdGetItemBtn;
    engine::Ptr<engine::Text> m_LaserCount, m_SpinCount;

    std::map<int, engine::Ptr<LevelIcon>> mLevelIconDic;
    int mNextLockedLevel = 0;
    bool mIgnoreNextLevelIconClick = false;
    // The level whose icon carries the challenge prompt this time, 0 for none.
    int mChallengeLevel = 0;

    // The scroller: a drag went far enough that the touch must not start a level; or the drag ended
    // away from the icons.
    static void IgnoreNextIconClick();
    static void CancelIgnoreNextIconClick();

    void OnLevelIconClick(const std::string& strLevel);
    void OnMenuReturnBtn();
    void OnMenuShareBtn();
    void OnMenuShopBtn();
    void OnClickWatchAdGetItemBtn();
    void UpdateItemCount(const EventParam& param);

    // Places the icons' states, the glow on the current level and the challenge prompt, and scrolls.
    void AddAllIcons();
    // The highest level at or below `from` with fewer than three stars, 0 when there is none.
    static int ChallengeLevelBelow(int from);

    void OnStateEnter(const std::string& param) override;
    void OnStateExit(const std::string& param) override;
    void OnBackKey() override { OnMenuReturnBtn(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace game
