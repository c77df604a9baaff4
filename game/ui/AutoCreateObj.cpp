/*
 * Works as a timeline: Update, or an outside caller through SetElapsedTime, moves one clock, and
 * CreateDue makes the entries whose time has passed and whose event, if they name one, is present.
 * Start works out latestTime, the point where the clock stops. From then on CreateDue no longer
 * runs, so an event added later creates nothing.
 */
#include "game/ui/AutoCreateObj.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/ui/DynamicObj.h"

namespace game {

void AutoCreateObj::Start() {
    latestTime = 0.1f;
    // Keeps the end beyond the greatest create time, since CreateDue needs the clock to be
    // strictly past it. Create times 0, 0 and 2 give 0.2, 0.3, then 2.1.
    for (const ObjData& d : objDataList) {
        if (d.mCreateTime > latestTime) latestTime = d.mCreateTime;
        latestTime += 0.1f;
    }
}

void AutoCreateObj::Update() {
    if (!autoUpdateTime) return;
    if (elapsedTime < latestTime) {
        elapsedTime += engine::Time::DeltaTime();
        CreateDue();
    } else if (destroyWhenFinish) {
        Destroy(gameObject());
    }
}

void AutoCreateObj::SetElapsedTime(float t) {
    if (elapsedTime < latestTime) {
        elapsedTime = t;
        CreateDue();
    }
    if (t <= elapsedTime && destroyWhenFinish) Destroy(gameObject());
}

void AutoCreateObj::AddEvent(const std::string& name) {
    if (!HasEvent(name)) mEvents.push_back(name);
}

void AutoCreateObj::RemoveEvent(const std::string& name) { std::erase(mEvents, name); }

bool AutoCreateObj::HasEvent(const std::string& name) const {
    return std::find(mEvents.begin(), mEvents.end(), name) != mEvents.end();
}

void AutoCreateObj::SetAnchor(engine::GameObject* anchor) {
    if (!anchor) return;
    for (ObjData& d : objDataList) d.mAnchor = anchor;
}

void AutoCreateObj::CreateDue() {
    for (ObjData& d : objDataList)
        if (elapsedTime > d.mCreateTime && !d.mCreated && (d.mConditionEvent.empty() || HasEvent(d.mConditionEvent)))
            Create(d);
}

void AutoCreateObj::Create(ObjData& d) {
    // Marked before the checks, so a faulty entry logs its error once and not on every frame.
    d.mCreated = true;
    if (!d.mPrefab) {
        engine::Log::Error("AutoCreateObj: obj data error:Prefab can't be null");
        return;
    }
    engine::GameObject* anchor = d.mAnchor.get();
    if (!anchor) {
        engine::Log::Error("AutoCreateObj: obj data error:Anchor can't be null");
        return;
    }
    engine::GameObject* obj = d.mPrefab();
    if (!obj) return;
    engine::Transform* t = obj->transform();
    engine::Transform* at = anchor->transform();
    t->SetPosition(at->position());
    t->SetRotation(at->rotation());
    if (d.mIsChildOfAnchor) {
        t->SetParent(at);
        // Local values replace the world placement copied from the anchor above.
        t->SetLocalPosition(d.mRelativePos);
        t->SetLocalEulerAngles(d.mRelativeAngles);
    } else {
        engine::Quat turn = engine::Quat::Euler(d.mRelativeAngles);
        // The turn comes before the move, because the offset is taken along the object's new axes.
        t->SetRotation(t->rotation() * turn);
        t->SetPosition(t->position() + t->rotation() * d.mRelativePos);
    }
    if (d.mLifeTime > 0) Destroy(obj, d.mLifeTime);
    // Takes effect within the same CreateDue pass: later entries waiting for this event no longer
    // find it.
    if (d.mEatEvent) RemoveEvent(d.mConditionEvent);
    // DynamicObj reads keyName in its own Start, so the key must be set before that runs.
    if (!dynamicObjKey.empty())
        if (auto* dynamic = obj->GetComponent<DynamicObj>()) dynamic->keyName = dynamicObjKey;
}

}  // namespace game
