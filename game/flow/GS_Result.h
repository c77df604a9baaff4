#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/data/LockData.h"
#include "game/flow/EventMgr.h"
#include "game/flow/LogicStateBase.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace game {

class GameResultAwardItemPanel;
class UseItemTip;

// The result screen, state "Result" of the game scene. After a win: the freed fish fly to the star
// slots, the banner, score, compliments, unlocked and awarded items and the buttons arrive, and an
// open next level starts by itself after 2.5 s. After a loss: why it was lost, and the offer to go on
// with a spin item (or to get one). Every second win of a run, and every loss, asks for an
// interstitial; a win with fewer than three stars may offer the third for a rewarded video.
//
// The win screen moves its parts in the camera's world units, the loss screen in canvas units.
class GS_Result : public LogicStateBase {
public:
    static constexpr float mAutoNextMaxTime = 2.5f;
    static constexpr float kLockedTipReturnDelay = 2.0f;

    // Scene-editor fields: the win screen.
    engine::Ptr<engine::GameObject> m_WinUI;
    std::array<engine::Ptr<engine::GameObject>, 3> m_Win_Stars;
    engine::Ptr<engine::Image> m_Win_BlackBg;
    engine::Ptr<engine::Image> m_Win_TipBg;
    engine::Ptr<engine::GameObject> m_Win_Tip;
    engine::Ptr<engine::Text> m_Win_LevelText;
    engine::Ptr<engine::GameObject> m_Win_ScoreBg;
    engine::Ptr<engine::Text> m_Win_ScoreText;
    std::vector<engine::Ptr<engine::GameObject>> m_Win_Compliments;   // good, great, perfect
    std::vector<engine::Ptr<engine::Text>> m_Win_ComplimentCount;     // same order
    engine::Ptr<engine::GameObject> m_Win_ReturnBtn;
    engine::Ptr<engine::GameObject> m_Win_ContinueBtn;
    engine::Ptr<engine::GameObject> m_Win_RestartBtn;
    engine::Ptr<engine::GameObject> m_Win_GameCenterBtn;
    engine::Ptr<UseItemTip> m_Win_NextLevelLockedTip;
    std::vector<engine::Ptr<engine::GameObject>> m_Win_NeedToCloseObjs;
    engine::Ptr<engine::Slider> m_Win_AutoNextProgress;
    engine::Ptr<GameResultAwardItemPanel> m_AwardPanel;
    engine::Ptr<engine::GameObject> m_WatchAdGet3StarsBtn;
    // The loss screen.
    engine::Ptr<engine::GameObject> m_LoseUI;
    engine::Ptr<engine::GameObject> m_Lose_Tip1_HitBomb;
    engine::Ptr<engine::GameObject> m_Lose_Tip1_HitWall;
    engine::Ptr<engine::GameObject> m_Lose_UseItemTip;
    engine::Ptr<engine::GameObject> m_Lose_BuyItemUI;
    engine::Ptr<engine::GameObject> m_Lose_UseSpinItemUI;
    engine::Ptr<engine::Text> m_Lose_SpinCountText;
    engine::Ptr<engine::GameObject> m_Lose_AdSpinUI;
    engine::Ptr<engine::GameObject> m_Lose_ReturnBtn;
    engine::Ptr<engine::GameObject> m_Lose_RestartBtn;
    engine::Ptr<engine::GameObject> m_GameDownPanel;  // not used

    // Where the fish fly to, made by the win routine.
    std::array<engine::Ptr<engine::Transform>, 3> m_WinStarFishDestTrans;
    float mAutoNextTimeElasped = 0;
    // Locks whose state this win changed (filled through "LockStateChanged").
    std::vector<StaticData::LockData> mUnlockedThingsThisTime;
    // Wins in this run of the program.
    static inline int mWinCount = 0;

    // Three stars, the furthest level passed, a next level in the table, and that level open.
    bool CanAutoNext() const;

    void OnStateEnter(const std::string& param) override;
    void OnStateExit(const std::string& param) override;

    void OnLockStateChanged(const EventParam& param);
    void OnBuyItemSuccess(const EventParam& param);

    // Buttons.
    void OnReturnButton();
    void OnRestartButton();
    void OnContinueButton();
    void OnUseSpinItemToContinue();
    void OnAdContinueBtn();
    void OnClickWatchAdGet3StarsBtn();
    void OnClickGameCenterBtn();
    void ReloadGame();
    void ShowInterstitialAd();

    // The win and loss screens and the item pop-up on a camera canvas under this state's object,
    // behind the screen curtain, with every button bound.
    void BuildScreens(engine::Camera* camera = nullptr);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine WinProcess();
    engine::Routine LoseProcess(std::string reason);
    void OnStarArrived(int index);
    // Moves an object of the loss screen by `offset` (canvas units) and tweens it back to where it
    // rests; the rest place is taken the first time, so a re-entered loss starts from it again.
    void SlideInLocal(engine::GameObject* go, engine::Vec3 offset, float duration);
    void PopIn(engine::GameObject* go);
    void ShowSpinCount(int count);

    std::map<uint64_t, engine::Vec3> mRestLocalPositions;
    int mPendingStarArrivals = 0;
    bool mEntered = false;
};

}  // namespace game
