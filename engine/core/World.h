#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// Owns every game object and drives the component lifecycle. Used by the frame loop and scenes;
// game code talks to GameObject, Behaviour and Object instead.
class World {
public:
    static void Register(std::unique_ptr<GameObject> obj);
    static void AttachComponent(GameObject* obj, std::unique_ptr<Component> component);
    static void SetActive(GameObject* obj, bool active);
    static void OnHierarchyChanged(GameObject* obj, bool wasActive);
    static void SetBehaviourEnabled(Behaviour* b, bool enabled);

    static void QueueDestroy(Object* obj, float delay);
    static void RunStarts();
    static void RunFixedUpdates();
    static void RunUpdates();
    static void RunLateUpdates();
    static void RunInvokes();
    // Destroys what was queued for this frame.
    static void FlushDestroys();
    // Destroys every object of the scene that is not kept across loads, at once.
    static void UnloadSceneObjects();
    // Destroys everything (tests, shutdown).
    static void Clear();

    static const std::vector<std::unique_ptr<GameObject>>& Objects();

    // Counts the changes that can alter the UI's layout or what lies under a screen point: objects
    // made, destroyed, (de)activated, re-parented or reordered; components added, removed, enabled
    // or disabled; UI rectangles and cameras moved or resized; hit settings changed. Layout and hit
    // tests keep their last answer while it stands still.
    static uint64_t SceneVersion() { return sSceneVersion; }
    static void NoteSceneChange() { ++sSceneVersion; }

    // Scheduled calls of behaviours.
    struct InvokeEntry {
        Behaviour* owner;
        std::shared_ptr<bool> alive;
        std::string name;
        std::function<void()> fn;
        double due;
        float rate;  // <= 0: once
        bool cancelled = false;
    };
    static std::vector<InvokeEntry>& Invokes();

    // Runs a callback of game code; a failure that escapes it is logged and ends only that call.
    template <typename F>
    static void Guard(const char* what, F&& f);
    static void ReportFailure(const char* what, const char* message);

private:
    static void RefreshFlags(GameObject* go, bool parentActive, std::vector<GameObject*>& changed);
    static void ApplyActivation(const std::vector<GameObject*>& changed);
    static void EnableBehaviour(Behaviour* b);
    static void DisableBehaviour(Behaviour* b);
    static void DestroyNow(Object* obj);
    static void DestroyGameObject(GameObject* go);
    static void DestroyComponent(Component* c);
    static void Compact();

    static inline uint64_t sSceneVersion = 0;
};

template <typename F>
void World::Guard(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportFailure(what, e.what());
    } catch (...) {
        ReportFailure(what, "unknown error");
    }
}

}  // namespace engine
