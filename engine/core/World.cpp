/*
 * Owns the game objects and drives the life of their components: attaching, activation, the
 * per-frame callbacks, delayed calls and destruction. Callbacks may change the world while it is
 * being walked, so lists are copied or walked by index, and destroying only marks things dead and
 * empties their slots. Compact frees them later, at the end of FlushDestroys, UnloadSceneObjects
 * and Clear. A behaviour gets Awake when first active, OnEnable while enabled, and Start before
 * its first update.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct PendingDestroy {
    // Shared with the object, so it can still be read after the object is freed; check it before
    // touching obj.
    std::shared_ptr<bool> alive;
    Object* obj;
    double due;
};

struct WorldState {
    std::vector<std::unique_ptr<GameObject>> objects;
    // In order of attachment. Slots of destroyed behaviours hold null until Compact.
    std::vector<Behaviour*> behaviours;
    std::vector<PendingDestroy> destroyQueue;
    std::vector<World::InvokeEntry> invokes;
    bool needsCompact = false;
};

WorldState& S() {
    static WorldState state;
    return state;
}

void Call(Behaviour* b, const char* what, void (Behaviour::*fn)()) {
    World::Guard(what, [&] { (b->*fn)(); });
}

// Copies the pointers, because a callback may add components and move the vector. Components added
// meanwhile are not in the copy.
template <typename T>
std::vector<T*> Snapshot(const std::vector<std::unique_ptr<Component>>& components) {
    std::vector<T*> out;
    for (auto& c : components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

const std::vector<std::unique_ptr<GameObject>>& World::Objects() { return S().objects; }
std::vector<World::InvokeEntry>& World::Invokes() { return S().invokes; }

void World::ReportFailure(const char* what, const char* message) {
    Log::Error(std::string(what) + ": " + message);
}

void World::Register(std::unique_ptr<GameObject> obj) {
    S().objects.push_back(std::move(obj));
    NoteSceneChange();
}

void World::AttachComponent(GameObject* go, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->mGameObject = go;
    NoteSceneChange();
    go->mComponents.push_back(std::move(component));
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b) S().behaviours.push_back(b);
    // Runs even on an inactive object, after the component has been linked and listed.
    c->OnAttach();
    // On an inactive object, Awake waits until ApplyActivation first finds it active.
    if (!go->mActiveInHierarchy) return;
    if (b) {
        b->mAwoken = true;
        // Awake may destroy the behaviour, so the flag is held separately and tested before b is
        // read again.
        auto alive = b->AliveFlag();
        Call(b, "Awake", &Behaviour::Awake);
        if (*alive && b->mEnabled && go->mActiveInHierarchy) EnableBehaviour(b);
    } else {
        c->OnHierarchyActiveChanged(true);
    }
}

// Updates the flags of the whole subtree before any callback runs, so callbacks see a consistent
// state. An object is active only if its own flag and all those above it are set; only objects
// whose result changed are collected, parents before children.
void World::RefreshFlags(GameObject* go, bool parentActive, std::vector<GameObject*>& changed) {
    bool now = go->mActiveSelf && parentActive;
    if (now != go->mActiveInHierarchy) changed.push_back(go);
    go->mActiveInHierarchy = now;
    for (Transform* child : go->transform()->children()) RefreshFlags(child->gameObject(), now, changed);
}

void World::EnableBehaviour(Behaviour* b) {
    // Keeps OnEnable and OnDisable strictly alternating, whichever path leads here. The flag is
    // set before the call, so a nested request does not repeat it.
    if (b->mEnabledCalled) return;
    b->mEnabledCalled = true;
    Call(b, "OnEnable", &Behaviour::OnEnable);
}

void World::DisableBehaviour(Behaviour* b) {
    if (!b->mEnabledCalled) return;
    b->mEnabledCalled = false;
    Call(b, "OnDisable", &Behaviour::OnDisable);
}

void World::ApplyActivation(const std::vector<GameObject*>& changed) {
    if (!changed.empty()) NoteSceneChange();
    for (GameObject* go : changed) {
        if (!go->IsAlive()) continue;
        bool active = go->mActiveInHierarchy;
        for (Component* c : Snapshot<Component>(go->mComponents)) {
            if (!c->IsAlive() || !go->IsAlive()) break;
            if (go->mActiveInHierarchy != active) break;  // a callback switched it again
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                if (active) {
                    if (!b->mAwoken) {
                        b->mAwoken = true;
                        Call(b, "Awake", &Behaviour::Awake);
                    }
                    // Tested again because Awake may have disabled, destroyed or deactivated it.
                    if (b->IsAlive() && b->mEnabled && go->mActiveInHierarchy) EnableBehaviour(b);
                } else {
                    DisableBehaviour(b);
                    // Deactivating the object stops its routines; merely disabling the behaviour
                    // leaves them running.
                    RoutineScheduler::StopAll(b);
                }
            } else {
                c->OnHierarchyActiveChanged(active);
            }
        }
    }
}

void World::SetActive(GameObject* go, bool active) {
    if (!go || !go->IsAlive() || go->mActiveSelf == active) return;
    go->mActiveSelf = active;
    Transform* parent = go->transform()->parent();
    std::vector<GameObject*> changed;
    // Under an inactive parent nothing changes in effect, so the list stays empty and no callback
    // runs.
    RefreshFlags(go, parent ? parent->gameObject()->mActiveInHierarchy : true, changed);
    ApplyActivation(changed);
}

void World::OnHierarchyChanged(GameObject* go, bool /*wasActive*/) {
    Transform* parent = go->transform()->parent();
    std::vector<GameObject*> changed;
    RefreshFlags(go, parent ? parent->gameObject()->mActiveInHierarchy : true, changed);
    ApplyActivation(changed);
}

void World::SetBehaviourEnabled(Behaviour* b, bool enabled) {
    if (b->mEnabled == enabled) return;
    b->mEnabled = enabled;
    NoteSceneChange();
    GameObject* go = b->gameObject();
    // Here only the flag is stored; a later activation reads it and decides on OnEnable.
    if (!go || !go->mActiveInHierarchy || !b->mAwoken) return;
    if (enabled)
        EnableBehaviour(b);
    else
        DisableBehaviour(b);
}

void World::QueueDestroy(Object* obj, float delay) {
    // Without a delay the object is marked at once, though it lives on until FlushDestroys.
    if (auto* go = dynamic_cast<GameObject*>(obj); go && delay <= 0) go->mPendingDestroy = true;
    if (dynamic_cast<Transform*>(obj)) {
        Log::Error("Destroying a transform is not allowed; destroy its game object instead");
        return;
    }
    // Counted in game time: a delay of 2 queued at 10 falls due at 12, and a time scale of 0 holds
    // it back. Negative delays count as 0.
    S().destroyQueue.push_back({obj->AliveFlag(), obj, Time::Elapsed() + std::max(0.0f, delay)});
}

void World::DestroyComponent(Component* c) {
    if (!c->IsAlive()) return;
    NoteSceneChange();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        DisableBehaviour(b);
        RoutineScheduler::StopAll(b);
        // A behaviour that never awoke gets no OnDestroy, and the flag keeps a nested destroy from
        // calling it twice.
        if (b->mAwoken && !b->mDestroyCalled) {
            b->mDestroyCalled = true;
            Call(b, "OnDestroy", &Behaviour::OnDestroy);
        }
        // Repeated to catch routines started by OnDestroy itself.
        RoutineScheduler::StopAll(b);
        // Nulled rather than erased, as erasing would shift the slots under an update loop that is
        // walking them by index.
        std::replace(S().behaviours.begin(), S().behaviours.end(), b, static_cast<Behaviour*>(nullptr));
    } else {
        c->OnBeforeDestroy();
    }
    c->MarkDead();
    S().needsCompact = true;
}

void World::DestroyGameObject(GameObject* go) {
    if (!go->IsAlive()) return;
    NoteSceneChange();
    // Gathered before any callback can alter the hierarchy.
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    // Disable first (as if deactivated), then OnDestroy, then the objects go.
    for (GameObject* g : subtree) {
        if (!g->mActiveInHierarchy) continue;
        for (Behaviour* b : Snapshot<Behaviour>(g->mComponents)) {
            DisableBehaviour(b);
            RoutineScheduler::StopAll(b);
        }
        for (Component* c : Snapshot<Component>(g->mComponents))
            if (!dynamic_cast<Behaviour*>(c)) c->OnHierarchyActiveChanged(false);
        g->mActiveInHierarchy = false;
    }
    for (GameObject* g : subtree) {
        for (Component* c : Snapshot<Component>(g->mComponents)) {
            // Transforms stay alive until the end, so that OnDestroy can still use positions and
            // parents.
            if (dynamic_cast<Transform*>(c)) continue;
            DestroyComponent(c);
        }
    }
    // Only the top of the subtree is unlinked from a survivor; links among the dying objects do
    // not matter.
    if (Transform* parent = go->transform()->parent(); parent && parent->IsAlive())
        std::erase(parent->mChildren, go->transform());
    go->transform()->mParent = nullptr;
    go->transform()->MarkMoved();
    for (GameObject* g : subtree) {
        g->transform()->MarkDead();
        g->MarkDead();
    }
    S().needsCompact = true;
}

void World::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj))
        DestroyGameObject(go);
    else if (auto* c = dynamic_cast<Component*>(obj))
        DestroyComponent(c);
}

// Frees the dead, which ends the life of raw pointers to them and shifts list slots. It must
// therefore not run inside a loop over behaviours or objects.
void World::Compact() {
    auto& s = S();
    if (!s.needsCompact) return;
    s.needsCompact = false;
    std::erase(s.behaviours, nullptr);
    for (auto& obj : s.objects) {
        // A dead object takes its components with it when it is erased below.
        if (!obj->IsAlive()) continue;
        std::erase_if(obj->mComponents, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
    }
    std::erase_if(s.objects, [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); });
    std::erase_if(s.invokes, [](const InvokeEntry& e) { return e.cancelled || !*e.alive; });
}

void World::FlushDestroys() {
    auto& s = S();
    // OnDestroy may queue more destroys, which the next round handles in the same flush. The limit
    // ends an endless chain; what remains stays queued.
    for (int round = 0; round < 64; ++round) {
        std::vector<PendingDestroy> due;
        double now = Time::Elapsed() + 1e-9;
        // Due entries leave the queue before anything is destroyed, since callbacks may append to
        // it.
        std::erase_if(s.destroyQueue, [&](const PendingDestroy& p) {
            if (!*p.alive) return true;
            if (p.due > now) return false;
            due.push_back(p);
            return true;
        });
        if (due.empty()) break;
        // Checked again, because an earlier entry may have destroyed this one, as a parent does
        // its children.
        for (auto& p : due)
            if (*p.alive) DestroyNow(p.obj);
    }
    Compact();
}

void World::RunStarts() {
    auto& list = S().behaviours;
    // The size is read anew at each step, so behaviours attached by a Start are started in the
    // same pass.
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b || b->mStarted || !b->isActiveAndEnabled()) continue;
        // Set before the call, so that Start runs once even if it fails.
        b->mStarted = true;
        Call(b, "Start", &Behaviour::Start);
    }
}

void World::RunFixedUpdates() {
    auto& list = S().behaviours;
    // Behaviours attached during the loop lie beyond n and are left out. RunStarts is not called
    // here, so those not yet started are skipped.
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (b && b->mStarted && b->isActiveAndEnabled()) Call(b, "FixedUpdate", &Behaviour::FixedUpdate);
    }
}

void World::RunUpdates() {
    RunStarts();
    auto& list = S().behaviours;
    // Read after RunStarts, so behaviours attached by a Start can get their first Update in this
    // frame.
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (b && b->mStarted && b->isActiveAndEnabled()) Call(b, "Update", &Behaviour::Update);
    }
}

void World::RunLateUpdates() {
    auto& list = S().behaviours;
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (b && b->mStarted && b->isActiveAndEnabled()) Call(b, "LateUpdate", &Behaviour::LateUpdate);
    }
}

void World::RunInvokes() {
    auto& invokes = S().invokes;
    double now = Time::Elapsed() + 1e-9;
    size_t n = invokes.size();
    for (size_t i = 0; i < n && i < invokes.size(); ++i) {
        if (invokes[i].cancelled || !*invokes[i].alive || invokes[i].due > now) continue;
        std::function<void()> fn = invokes[i].fn;  // the call may add invokes and move the list
        // Rescheduled or cancelled before the call, so that the call can still cancel its own
        // entry. Adding to the due time rather than to now avoids drift: with due 10, rate 0.5 and
        // now 10.7, the next is 10.5, which runs at the next RunInvokes.
        if (invokes[i].rate > 0)
            invokes[i].due += invokes[i].rate;
        else
            invokes[i].cancelled = true;
        Guard("Invoke", fn);
    }
    std::erase_if(invokes, [](const InvokeEntry& e) { return e.cancelled || !*e.alive; });
}

void World::UnloadSceneObjects() {
    // Roots are gathered first, as callbacks may register objects and move the list. Only a root's
    // own flag counts: a child marked to be kept goes with its unmarked root.
    std::vector<GameObject*> roots;
    for (auto& obj : S().objects)
        if (obj->IsAlive() && !obj->transform()->parent() && !obj->mDontDestroyOnLoad) roots.push_back(obj.get());
    for (GameObject* root : roots) DestroyGameObject(root);
    S().needsCompact = true;
    Compact();
}

void World::Clear() {
    std::vector<GameObject*> roots;
    for (auto& obj : S().objects)
        if (obj->IsAlive() && !obj->transform()->parent()) roots.push_back(obj.get());
    for (GameObject* root : roots) DestroyGameObject(root);
    S().needsCompact = true;
    Compact();
    // Emptied after the objects are gone, because OnDestroy may have queued more destroys or
    // invokes.
    S().destroyQueue.clear();
    S().invokes.clear();
    // Also ends routines whose owner was not among the destroyed behaviours, such as a null owner.
    RoutineScheduler::Clear();
}

}  // namespace engine
