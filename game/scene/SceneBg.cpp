/*
 * Instantiates a level's background and passes ball positions on to the fish below this object.
 * The fish are a snapshot: InitFishes has to run after the background is in place, and again if it
 * is replaced.
 */
#include "game/scene/SceneBg.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/scene/Fish.h"

namespace game {

void SceneBg::InitFishes() {
    mFishList.clear();
    for (Fish* fish : gameObject()->GetComponentsInChildren<Fish>()) mFishList.emplace_back(fish);
}

engine::GameObject* SceneBg::PlaceBackground(const std::string& name, engine::Transform* parent) {
    const std::string path = "SceneBg/" + name;
    if (!engine::Resources::HasPrefab(path)) {
        engine::Log::Error("Didn't find resource at:" + path);
        return nullptr;
    }
    engine::GameObject* bg = engine::Resources::Instantiate(path);
    if (!bg) return nullptr;
    if (parent) {
        bg->transform()->SetParent(parent, false);
        bg->transform()->SetLocalPosition({0, 0, 0});
    }
    // Scale is reset with or without a parent; position only under one.
    bg->transform()->SetLocalScale({1, 1, 1});
    return bg;
}

void SceneBg::SetFlyBallPos(engine::Vec3 ballPos) {
    // Entries whose pointer yields null are skipped, so the list needs no pruning.
    for (auto& p : mFishList)
        if (Fish* fish = p.get()) fish->Rush({ballPos.x, ballPos.y, 0});
}

}  // namespace game
