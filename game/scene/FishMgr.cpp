/*
 * Keeps the list of fish in the centre in step with the star count and puts each one at its
 * marker. A loaded map leads, after a short delay, to Init, which collects the markers and creates
 * the first fish; later counts add or remove fish at the end of the list. A fish's position in the
 * list decides its place, so destroyed entries are pruned before counting or placing. The static
 * functions work through mInstance, set while the manager is enabled, and do nothing without one.
 */
#include "game/scene/FishMgr.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/audio/SoundMgr.h"
#include "game/field/BallCenter.h"
#include "game/scene/CenterFish.h"
#include "game/scene/ScoreBar.h"
#include "game/ui/EffectCreator.h"

namespace game {

using engine::GameObject;
using engine::Transform;

namespace {

constexpr const char* kUpdateEvent = "UpdateCenterFishes";
constexpr float kJoinInterval = 0.3f;
constexpr float kGlowLife = 2.0f;

// Searches depth first and returns the first match. Objects already destroyed are not accepted as
// a match; root must not be null.
Transform* FindMarker(Transform* root, std::string_view name) {
    for (Transform* c : root->children()) {
        if (c->gameObject()->IsAlive() && c->gameObject()->name() == name) return c;
        if (Transform* deeper = FindMarker(c, name)) return deeper;
    }
    return nullptr;
}

void Show(const engine::Ptr<GameObject>& obj, bool shown) {
    if (GameObject* go = obj.get()) go->SetActive(shown);
}

}  // namespace

void FishMgr::OnEnable() {
    mInstance = this;
    EventMgr::AddEventHandler(kUpdateEvent, EventHandler::Make(this, &FishMgr::UpdateCenterFishes));
}

void FishMgr::OnDisable() {
    // Built from the same object and method as in OnEnable, so that it names the handler that was
    // added there.
    EventMgr::RemoveEventHandler(kUpdateEvent, EventHandler::Make(this, &FishMgr::UpdateCenterFishes));
    // If another manager has been enabled in the meantime, its registration is kept.
    if (mInstance == this) mInstance = nullptr;
}

void FishMgr::Prune() {
    std::erase_if(mFishList, [](const engine::Ptr<CenterFish>& f) { return !f; });
}

Transform* FishMgr::Place(size_t i) const {
    // Fills the three places from the last marker to the first: fish 0 takes slot 2, fish 1 slot
    // 1, and fish 2 or higher slot 0. The result is null until Init has filled the list.
    size_t slot = 2 - std::min<size_t>(i, 2);
    return slot < m_CenterFishTrans_3.size() ? m_CenterFishTrans_3[slot].get() : nullptr;
}

void FishMgr::OnMapLoaded(BallCenter* center) {
    if (!mInstance) return;
    mInstance->mMapCenter = center;
    mInstance->Invoke("Init", [mgr = mInstance] { mgr->Init(); }, 0.01f);
}

void FishMgr::Init() {
    if (BallCenter* center = mMapCenter.get()) {
        struct Marker {
            const char* name;
            std::vector<engine::Ptr<Transform>>* list;
            size_t index;
        } markers[] = {
            {"FishPos_1", &m_CenterFishTrans_1, 0},   {"FishPos_2_1", &m_CenterFishTrans_2, 0},
            {"FishPos_2_2", &m_CenterFishTrans_2, 1}, {"FishPos_3_1", &m_CenterFishTrans_3, 0},
            {"FishPos_3_2", &m_CenterFishTrans_3, 1}, {"FishPos_3_3", &m_CenterFishTrans_3, 2},
        };
        // Sized before the loop because the markers are written by index; one that is not found is
        // stored as null, and the others keep their slots.
        m_CenterFishTrans_1.resize(1);
        m_CenterFishTrans_2.resize(2);
        m_CenterFishTrans_3.resize(3);
        for (const Marker& m : markers) {
            Transform* t = FindMarker(center->transform(), m.name);
            if (!t) {
                engine::Log::Error(std::string("FishMgr:No fish place named ") + m.name);
                (*m.list)[m.index] = nullptr;
                continue;
            }
            // Fixed in the world while the centre turns.
            t->SetParent(nullptr, true);
            (*m.list)[m.index] = t;
        }
    }
    // Fish of the previous round go before the first new one is made, since MakeFish takes number
    // and name from the list size. The new fish is then "Fish1" with index 0.
    for (auto& f : mFishList)
        if (CenterFish* fish = f.get()) engine::Object::Destroy(fish->gameObject());
    mFishList.clear();
    CreateFirstCenterFish();
}

// Does not add the fish to the list. Callers must append it before making another, or both would
// get the same index and name.
CenterFish* FishMgr::MakeFish() {
    GameObject* go = m_FishPrefab ? m_FishPrefab() : nullptr;
    if (!go) {
        engine::Log::Error("FishMgr:No fish template");
        return nullptr;
    }
    auto* fish = go->GetComponent<CenterFish>();
    if (!fish) fish = go->AddComponent<CenterFish>();
    go->SetName("Fish" + std::to_string(mFishList.size() + 1));
    fish->mIndex = static_cast<int>(mFishList.size());
    return fish;
}

void FishMgr::CreateFirstCenterFish() {
    if (CenterFish* fish = MakeFish()) {
        mFishList.emplace_back(fish);
        SetFishTransform(fish->gameObject(), Place(0));
    }
    // Places 1 and 2 are free again at the start of a level, so the stand-by fish hidden by
    // earlier arrivals come back.
    Show(m_fish, true);
    Show(m_fish1, true);
    if (GameObject* go = m_fish.get()) SetFishTransform(go, Place(1));
    if (GameObject* go = m_fish1.get()) SetFishTransform(go, Place(2));
}

void FishMgr::SetFishTransform(GameObject* fishObj, Transform* toTrans) {
    // With either side missing the object stays where it is, which covers places whose marker was
    // not found.
    if (!fishObj || !toTrans) return;
    Transform* t = fishObj->transform();
    t->SetPosition(toTrans->position());
    t->SetRotation(toTrans->rotation());
    t->SetLocalScale(toTrans->localScale());
}

void FishMgr::SetFishCount(int fishCount) {
    if (mInstance) mInstance->ApplyFishCount(fishCount);
}

// With one fish and a count of 3, two are made: the first heads for place 1 with no delay, the
// second for place 2 after 0.3 s. A count of 0 with two fish keeps one. An equal count changes
// nothing.
void FishMgr::ApplyFishCount(int fishCount) {
    Prune();
    // Taken once, because the list grows inside the loop below and a live size would end it too
    // soon.
    const int n = static_cast<int>(mFishList.size());
    if (fishCount < n) {
        // The first fish always stays.
        const size_t keep = static_cast<size_t>(std::max(1, fishCount));
        while (mFishList.size() > keep) {
            if (CenterFish* fish = mFishList.back().get()) engine::Object::Destroy(fish->gameObject());
            mFishList.pop_back();
        }
        UpdateCenterFishes();
        return;
    }
    for (int i = 0; i < fishCount - n; ++i) {
        CenterFish* fish = MakeFish();
        if (!fish) return;
        // Must come before the fish is appended: the list size picks the place here, and the star
        // position in the next line.
        Transform* dest = GetNextFishCenterTranform();
        engine::Vec3 p = ScoreBar::GetStarWorldPos(static_cast<int>(mFishList.size()));
        float centerZ = mMapCenter ? mMapCenter->transform()->position().z : 0.0f;
        // Puts the fish half a unit nearer the viewer than the centre.
        p = p + engine::Vec3{0, 0, centerZ - 0.5f};
        if (Transform* marker = m_ScoreBarTrans.get()) {
            marker->SetPosition(p);
            SetFishTransform(fish->gameObject(), marker);
        } else {
            fish->transform()->SetPosition(p);
        }
        mFishList.emplace_back(fish);
        // The fish may be destroyed while it waits, for example by a lower count, so the callback
        // holds a checked handle and not a bare pointer.
        engine::Ptr<CenterFish> joined = fish;
        fish->ToMapCenter(dest, static_cast<float>(i) * kJoinInterval, [this, joined] {
            if (CenterFish* f = joined.get()) OnFishMovedToCenter(f);
        });
    }
}

// Not a plain query: it also hides the stand-by fish that occupies the place. Beyond three fish
// there is no place and the result is null.
Transform* FishMgr::GetNextFishCenterTranform() {
    switch (mFishList.size()) {
        case 0: return Place(0);
        case 1: Show(m_fish, false); return Place(1);
        case 2: Show(m_fish1, false); return Place(2);
        default: return nullptr;
    }
}

void FishMgr::OnFishMovedToCenter(CenterFish* fish) {
    // The resting look returns before the fish is moved to its place.
    if (fish) fish->StopSwim();
    UpdateCenterFishes();
    if (BallCenter* center = mMapCenter.get()) {
        if (GameObject* glow = EffectCreator::CreateEffect("StarGlow")) {
            glow->transform()->SetPosition(center->transform()->position() + engine::Vec3{0, 0, -0.01f});
            engine::Object::Destroy(glow, kGlowLife);
        }
    }
    SoundMgr::PlaySoundEffect("FishInCenter", 1.0f);
}

void FishMgr::UpdateCenterFishes(const EventParam&) {
    Prune();
    // The layout has three places; with more fish than that, none is moved.
    if (mFishList.empty() || mFishList.size() > 3) return;
    for (size_t i = 0; i < mFishList.size(); ++i)
        if (CenterFish* fish = mFishList[i].get()) SetFishTransform(fish->gameObject(), Place(i));
}

bool FishMgr::HasSwimingFish() {
    if (!mInstance) return false;
    for (auto& f : mInstance->mFishList)
        if (CenterFish* fish = f.get(); fish && fish->IsSwiming()) return true;
    return false;
}

void FishMgr::CenterFishMoveToStar(int fishIndex, Transform* destTrans, float delay, Action finishAction) {
    CenterFish* fish = GetFish(fishIndex);
    // Without such a fish finishAction is not called. A fish found here also proves that mInstance
    // is set, which the next lines rely on.
    if (!fish) return;
    Show(mInstance->m_fish, false);
    Show(mInstance->m_fish1, false);
    fish->MoveTo(destTrans, delay, std::move(finishAction));
}

CenterFish* FishMgr::GetFish(int fishIndex) {
    if (!mInstance || fishIndex < 0 || fishIndex >= static_cast<int>(mInstance->mFishList.size())) return nullptr;
    return mInstance->mFishList[static_cast<size_t>(fishIndex)].get();
}

void FishMgr::DeleteFish(CenterFish* fish) {
    if (!mInstance || !fish) return;
    // Leaves the list before it is destroyed; fish behind it move up, and take the freed places at
    // the next update.
    std::erase_if(mInstance->mFishList, [fish](const engine::Ptr<CenterFish>& f) { return f.get() == fish; });
    engine::Object::Destroy(fish->gameObject());
}

}  // namespace game
