/*
 * Lays out one dot object per reachable slot and then only switches dots on and off as balls come
 * and go. Refresh is the entry point: it calls Rebuild when the centre or the wall distance has
 * changed, and otherwise reuses the dots kept by ball ID.
 */
#include "game/editor/SlotLattice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/field/BallCenter.h"
#include "game/field/GameMap.h"

namespace game {

void SlotLattice::Refresh(const GameMap* map) {
    const BallCenter* center = map ? map->GetCenter() : nullptr;
    if (!center) {
        for (auto& [id, dot] : mDots)
            if (dot) dot->SetActive(false);
        return;
    }
    if (mBuiltFor.get() != center || mBuiltDistance != map->mMinCenterWallDistance) Rebuild(*map);
    // Runs after a rebuild as well, so new dots on occupied slots are hidden at once.
    for (auto& [id, dot] : mDots)
        if (dot) dot->SetActive(map->GetBall(id) == nullptr);
}

void SlotLattice::Rebuild(const GameMap& map) {
    for (auto& [id, dot] : mDots)
        if (dot) engine::Object::Destroy(dot.get());
    mDots.clear();
    const BallCenter* center = map.GetCenter();
    // Refresh compares these two values to decide whether the layout still holds.
    mBuiltFor = engine::Ptr<const engine::Object>(center);
    mBuiltDistance = map.mMinCenterWallDistance;

    engine::Transform* ct = center->transform();
    transform()->SetPosition(ct->position() + engine::Vec3{0, 0, kDotDepth});
    // The dots hang under this object, not under the centre, so the centre's scale has to be
    // multiplied in by hand.
    const float scale = ct->localScale().x;
    const float radius = GameMap::BallDiameter() * scale * 0.5f;
    auto sprite = engine::Resources::Load<engine::Sprite>("Particles/SoftDot");
    for (int L = 0; L < GameMap::kSearchLayers; ++L)
        for (int P = 0; P < 6; ++P)
            for (int I = 0; I <= L + 1; ++I) {
                // The length does not change as the cluster turns, so one test covers every angle.
                // With wall distance 5 and radius 0.5, a slot 4.5 out is skipped and one 4.25 out
                // gets a dot.
                const engine::Vec3 local = map.GetBallLocalPosition(L, P, I) * scale;
                // The same reach as the collision alert: a ball here would not touch a wall.
                if (local.Length() + radius >= map.mMinCenterWallDistance) continue;
                const std::string id = GameMap::BallID(L, P, I);
                engine::GameObject* dot = engine::GameObject::Create("Slot_" + id, transform());
                dot->transform()->SetLocalPosition(local);
                dot->transform()->SetLocalScale(engine::Vec3{1, 1, 1} * kDotScale);
                auto* sr = dot->AddComponent<engine::SpriteRenderer>();
                sr->SetSprite(sprite);
                sr->SetColor({1, 1, 1, kDotAlpha});
                mDots.emplace(id, engine::Ptr<engine::GameObject>(dot));
            }
}

int SlotLattice::VisibleDots() const {
    int n = 0;
    for (const auto& [id, dot] : mDots)
        if (dot && dot->activeSelf()) ++n;
    return n;
}

}  // namespace game
