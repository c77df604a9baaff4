#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/EventMgr.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BallCenter;
class CenterFish;

// Owns the fish trapped in the centre: one at the start and one more per earned star, up to three, in
// three fixed places around the centre. Two stand-by fish fill the free places until real fish come.
class FishMgr : public engine::Behaviour {
public:
    using Template = std::function<engine::GameObject*()>;
    using Action = std::function<void()>;

    static inline FishMgr* mInstance = nullptr;

    // Scene-editor values.
    Template m_FishPrefab;
    engine::Ptr<engine::Transform> m_ScoreBarTrans;
    engine::Ptr<engine::GameObject> m_fish;
    engine::Ptr<engine::GameObject> m_fish1;

    // The place markers, taken from the centre at level start: "FishPos_1"; "FishPos_2_1",
    // "FishPos_2_2"; "FishPos_3_1", "FishPos_3_2", "FishPos_3_3".
    std::vector<engine::Ptr<engine::Transform>> m_CenterFishTrans_1;
    std::vector<engine::Ptr<engine::Transform>> m_CenterFishTrans_2;
    std::vector<engine::Ptr<engine::Transform>> m_CenterFishTrans_3;

    engine::Ptr<BallCenter> mMapCenter;
    std::vector<engine::Ptr<CenterFish>> mFishList;

    // Remembers the centre and sets the fish up 0.01 s later.
    static void OnMapLoaded(BallCenter* center);
    // Makes the number of centre fish follow the star count (at least one stays).
    static void SetFishCount(int fishCount);
    static bool HasSwimingFish();
    // Fish fishIndex swims to destTrans after `delay` seconds; nothing for an index out of range.
    static void CenterFishMoveToStar(int fishIndex, engine::Transform* destTrans, float delay, Action finishAction);
    static CenterFish* GetFish(int fishIndex);
    static void DeleteFish(CenterFish* fish);

    void Init();
    void CreateFirstCenterFish();
    // Copies the world position, the rotation and the local scale of toTrans.
    static void SetFishTransform(engine::GameObject* fishObj, engine::Transform* toTrans);
    // Puts every fish in its place; also the handler of "UpdateCenterFishes".
    void UpdateCenterFishes(const EventParam& param = {});
    engine::Transform* GetNextFishCenterTranform();
    void OnFishMovedToCenter(CenterFish* fish);

    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyFishCount(int fishCount);
    CenterFish* MakeFish();
    // Place i of the three-fish layout: 0 "FishPos_3_3", 1 "FishPos_3_2", 2 "FishPos_3_1".
    engine::Transform* Place(size_t i) const;
    void Prune();
};

}  // namespace game
