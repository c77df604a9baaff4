#include "game/scene/SceneBg.h"

#include "engine/core/GameObject.h"
#include "game/scene/Fish.h"

namespace game {

void SceneBg::InitFishes() {
    mFishList.clear();
    for (Fish* fish : gameObject()->GetComponentsInChildren<Fish>()) mFishList.emplace_back(fish);
}

void SceneBg::SetFlyBallPos(engine::Vec3 ballPos) {
    for (auto& p : mFishList)
        if (Fish* fish = p.get()) fish->Rush({ballPos.x, ballPos.y, 0});
}

}  // namespace game
