#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/field/BallTypes.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

namespace game {

class FlyBall;
class GameMap;
class IFlyBallEventDelegate;

// The launcher at the bottom of the play field: the queue of colours to fire, its slots, the aiming
// line and the firing. It never decides what a shot does; the play state asks it to fire, refill,
// advance and recolour. Every operation is class-wide and acts on the live instance, doing nothing
// (firing returns null) when there is none.
//
// The first child of the shooter's object is the launcher graphic that turns with the aim.
class Shooter : public engine::Behaviour {
public:
    static inline Shooter* mInstance = nullptr;

    std::vector<EColorType> mQueue;  // entry 0 is the next shot
    // Scene-editor fields. Slot i shows queue entry i; slot 0 is also the launch point.
    std::vector<engine::Ptr<engine::GameObject>> m_ShootingQueue;
    engine::Ptr<engine::GameObject> m_TempBall;
    engine::Ptr<engine::GameObject> m_LaserOnEffect;
    engine::Ptr<engine::LineRenderer> m_ShootingLine;
    // Optional marker at the end of the aiming line (a child of the line's object).
    engine::Ptr<engine::GameObject> m_AimDot;

    bool mShootingLineReflection = false;
    int mQueueMaxLength = 5;
    std::vector<engine::Vec3> mShootingBallsInitPos;
    std::vector<engine::Vec3> mShootingBallsInitScale;
    bool mAnimating = false;
    engine::Ptr<GameMap> mMap;

    // Every queue animation drops a slot by this much and raises it back.
    static constexpr engine::Vec3 kDropOffset{0, -2, 0};
    static constexpr float kLineCastDistance = 1000.0f;
    static constexpr int kLinePointsPlain = 2;
    static constexpr int kLinePointsLaser = 4;

    static void SetGameMap(GameMap* map);
    static int QueueCount();
    static void FillQueue();
    static void PushQueue(int addBallCnt);
    static void UpdateQueueColors();
    // Shows the queue again with the current ball looks (after the colour-symbol setting changed).
    static void RefreshSlotLooks();
    // The new flying ball, or null when the queue is empty, a queue animation runs, or `toPos` is not
    // above the launch point.
    static FlyBall* ShootABall(engine::Vec3 toPos, IFlyBallEventDelegate* eventDelegate);
    static void ShowShootingLine(bool show);
    // Where shots leave from (slot 0), in world space; none without a shooter.
    static std::optional<engine::Vec3> LaunchPoint();
    // `mousePos` is a screen point in pixels.
    static void UpdateShootingLine(engine::Vec3 mousePos);
    static void SetShootingLineReflection(bool reflection);
    // A turn about the view axis that points the up axis along `forward`.
    static engine::Quat LookAt2D(engine::Vec2 forward);
    // The aim keeps to the upper half-plane: `forward` turned back to at most kMaxAimAngle degrees
    // from straight up (a unit vector; straight up when `forward` is zero).
    static constexpr float kMaxAimAngle = 80.0f;
    static engine::Vec2 ClampAim(engine::Vec2 forward);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine FillQueueProcess();
    engine::Routine PushQueueProcess(int addBallCnt);
    engine::Routine _UpdateQueueColors();
    // Replaces every queued colour that has left the field, dropping and raising its slot.
    engine::Routine RecolourPass(std::vector<EColorType> colors);

    std::vector<EColorType> FieldColors() const;
    static EColorType PickColor(const std::vector<EColorType>& colors);
    engine::GameObject* Slot(size_t i) const;
    void SetSlotSprite(size_t i, EColorType color) const;
    void MoveSlot(size_t i, engine::Vec3 to, float duration) const;
    void ScaleSlot(size_t i, engine::Vec3 to, float duration) const;
    // Rest pose of a slot as recorded at start (its current pose when it was not recorded).
    engine::Vec3 RestPos(size_t i) const;
    engine::Vec3 RestScale(size_t i) const;
    void KillSlotTweens(size_t i) const;
    void PlaceSlot(size_t i, engine::Vec3 position, engine::Vec3 scale) const;
    void ShowLaserEffect(bool show) const;
    int LimitQueueLength(int wanted) const;
};

}  // namespace game
