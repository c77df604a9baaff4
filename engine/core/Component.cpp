/*
 * Implements the component accessors and a behaviour's switching, routines and timed calls, mostly
 * by forwarding to World and RoutineScheduler. Timed calls are entries in the one list
 * World::Invokes(), shared between behaviours, so the loops here match on the owner first. The
 * accessors cope with a component that has no game object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Transform* Component::transform() const { return mGameObject ? mGameObject->transform() : nullptr; }

const std::string& Component::tag() const {
    // Static because a reference is returned and must outlive the call.
    static const std::string none;
    return mGameObject ? mGameObject->tag() : none;
}

bool Component::CompareTag(std::string_view tag) const { return mGameObject && mGameObject->CompareTag(tag); }

// Routines are registered with this object as owner, so they are stopped before that pointer goes
// stale.
Behaviour::~Behaviour() { RoutineScheduler::StopAll(this); }

void Behaviour::SetEnabled(bool enabled) { World::SetBehaviourEnabled(this, enabled); }

bool Behaviour::isActiveAndEnabled() const {
    return mEnabled && IsAlive() && gameObject() && gameObject()->activeInHierarchy();
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Coroutine couldn't be started because the game object '" + (gameObject() ? gameObject()->name() : std::string()) +
                     "' is inactive");
        return {};
    }
    return RoutineScheduler::Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineId id) { RoutineScheduler::Stop(id); }
void Behaviour::StopAllCoroutines() { RoutineScheduler::StopAll(this); }

void Behaviour::Invoke(const std::string& name, std::function<void()> fn, float delay) {
    // A rate of 0 stands for a single call.
    InvokeRepeating(name, std::move(fn), delay, 0);
}

void Behaviour::InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float rate) {
    // The due time is absolute: a delay of 2 asked for at 10 seconds is stored as 12.
    World::Invokes().push_back({this, AliveFlag(), name, std::move(fn), Time::Elapsed() + delay, rate});
}

void Behaviour::CancelInvoke(const std::string& name) {
    // Entries are marked, not erased, so cancelling from inside a scheduled call shifts nothing in
    // the list. IsInvoking ignores marked entries.
    for (auto& e : World::Invokes())
        if (e.owner == this && e.name == name) e.cancelled = true;
}

void Behaviour::CancelInvoke() {
    for (auto& e : World::Invokes())
        if (e.owner == this) e.cancelled = true;
}

bool Behaviour::IsInvoking(const std::string& name) const {
    for (auto& e : World::Invokes())
        if (e.owner == this && e.name == name && !e.cancelled) return true;
    return false;
}

}  // namespace engine
