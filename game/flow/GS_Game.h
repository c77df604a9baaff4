#pragma once
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/field/BallTypes.h"
#include "game/flow/EventMgr.h"
#include "game/flow/LogicStateBase.h"
#include "game/shooting/KeyAim.h"
#include "game/shooting/IFlyBallEventDelegate.h"

namespace engine {
class Button;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class Ball;
class FlyBall;
class GameMap;
class PunishBall;
class SceneBg;
class UseItemTip;
class Walls;

// The play screen, state "Game" of the game scene: builds the level's field, turns the player's press
// and release into shots, resolves each shot (attach, burst, fall, ice, bombs, the push on the
// cluster, compliments), ends turns, throws punishment balls in when the queue runs out, and decides
// the win or the loss. A lost level comes back here with "UseSpinToContinue".
class GS_Game : public LogicStateBase, public IFlyBallEventDelegate {
public:
    using BallList = std::vector<engine::Ptr<Ball>>;

    static inline GS_Game* mInstance = nullptr;

    // Scene-editor fields.
    engine::Ptr<SceneBg> m_SceneBg;
    engine::Ptr<engine::GameObject> m_UpPanelUI;
    engine::Ptr<engine::GameObject> m_DownPanelUI;
    engine::Ptr<UseItemTip> m_UseSpinTip;
    engine::Ptr<UseItemTip> m_UseLaserTip;
    engine::Ptr<Walls> m_Walls;

    engine::Ptr<GameMap> mMap;
    engine::Ptr<FlyBall> mFlyBall;
    std::vector<engine::Ptr<PunishBall>> mPunishBalls;
    // A burst or a spin is being played out: no shots, and wall touches are no loss.
    bool mAnimating = false;
    int mHitBallSfxIndex = 0;
    std::string mGameLoseReason;
    bool mIsMouseDown = false;

    // Tuning of the rules.
    static constexpr float kLostBallFlyTime = 5.0f;    // a ball flying longer than this ...
    static constexpr float kLostBallMargin = 5.0f;     // ... and this far beyond a wall is lost
    static constexpr float kNewBallGraceTime = 0.5f;   // a younger ball at a wall just vanishes
    static constexpr int kMaxWallTouches = 9;          // one more ends the shot
    static constexpr int kMaxPunishAttempts = 100;
    static constexpr float kPunishStartFraction = 0.9f;  // of the way from the centre to the wall
    static constexpr float kLoseDelay = 0.5f;
    static constexpr float kWinDelay = 0.8f;
    // Between a compliment at the top of its flight and the upper panel.
    static constexpr float kComplimentTopMargin = 0.6f;

    // --- the ball factory of flying and punishment balls
    static Ball* CreateABallObj(EBallType ballType, EColorType colortype, engine::Vec3 pos,
                                const std::string& ballname = "newball");

    // --- state hooks
    void OnStateEnter(const std::string& param) override;
    void OnStateExit(const std::string& param) override;

    // --- field and turns
    void LoadMap();
    void OnNewTurn();
    // Next shot: advances the queue, or throws punishment balls in and refills it when it is empty.
    void AdvanceQueue();
    void AddPunishBallsAddFillShooter();
    void OnPunishBallHitBall(PunishBall* punishBall, engine::GameObject* hitBall);
    // Punishment balls still flying (forgets those already gone).
    int PunishBallsInFlight();

    // --- input
    void UpdateShootingInput();
    // Whether a press beginning now may aim and shoot.
    bool PressMayAim();
    // Whether a shot could be aimed now, wherever the pointer is.
    bool PlayTakesShot();

    // --- keys and controller, read through the input manager
    static constexpr const char* kAimAxis = "Aim";
    static constexpr const char* kShootButton = "Shoot";
    static constexpr const char* kSpinButton = "Spin";
    static constexpr const char* kLaserButton = "Laser";
    static constexpr const char* kMenuButton = "Menu";
    // Scene-editor fields: the item buttons that the item keys press, and whether the scene's own menu
    // (or a window opened from it) is showing.
    engine::Ptr<engine::Button> m_SpinItemBtn;
    engine::Ptr<engine::Button> m_LaserItemBtn;
    std::function<bool()> m_MenuShown;
    KeyAim mKeyAim;
    // The keys or a controller aim now; a press of the pointer takes the aim back.
    bool mAimByKeys = false;
    // Something lies over the play screen that the keys should work instead.
    bool PanelShown() const;
    // Play, not the interface, takes the keys: the ready or play screen with nothing over it.
    bool ClaimsKeys() const;

    // --- shot resolution (IFlyBallEventDelegate)
    void OnFlyBallHitBall(engine::GameObject* hitBall, engine::Vec3 hitDir) override;
    void OnFlyballHitWall(engine::GameObject* hitWall, int count) override;
    void OnFlyballHitCenter(engine::GameObject* center, engine::Vec3 flyDir) override;

    // The same-coloured group around the ball at `centerBall` (depth first, in neighbour order) and
    // the ice balls touching it.
    void CalculateComboBalls(const std::string& centerBall, BallList& comboBalls, BallList& icyBalls) const;
    engine::Routine ComboBalls(BallList comboBalls, BallList icyBalls, std::function<void()> actionWhenFinish);
    engine::Routine ShakeBall(engine::Ptr<Ball> ball, engine::Vec3 shakeDirInLocalSpcace);

    // --- events
    void OnBallHitWall(const EventParam& param);
    void OnAddStar(const EventParam& param);
    void OnBallWillCollideEvent(const EventParam& param);

    // --- win, loss and continue
    void OnGameWin();
    void OnGameLose(const std::string& reason);
    void ChangeToResultState();
    void UseSpinToContinue();
    void SpinWheel();
    engine::Routine SpinWheelProcess(BallList losingBallList);

    // --- play screen buttons
    void OnReturnBtn();
    void OnShopBtn();
    void OnShareBtn();
    void ShowUseLaserTip();
    // The back key on the play screen: what the scene sets (its in-game menu), else nothing.
    std::function<void()> m_OnBackKey;
    void OnBackKey() override {
        if (m_OnBackKey) m_OnBackKey();
    }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Rigidbody* CenterBody() const;
    engine::Vec3 CenterPosition() const;
    bool IsFlyBallLost() const;
    // A release the busy queue could not take yet.
    void FirePendingShot();
    // Fires at a world point now, or as soon as the busy queue lets it.
    void Fire(engine::Vec3 world);
    void UpdateKeyInput();
    void ShowKeyLine(bool show);
    bool mKeyLineShown = false;
    // The last frame a panel or a curtain lay over play: the key that closed it is not a shot.
    int64_t mCoveredFrame = -1;
    std::optional<engine::Vec3> mPendingShot;
    int64_t mEnteredFrame = -1;
    void DestroyFlyBall();
    EColorType FlyBallColor() const;
};

}  // namespace game
