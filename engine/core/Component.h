#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Collision.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

// A piece of behaviour or data attached to a game object.
class Component : public Object {
public:
    GameObject* gameObject() const { return mGameObject; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <typename T>
    T* GetComponent() const;

protected:
    friend class GameObject;
    friend class World;
    // Hooks for components that are not behaviours but must follow the object's life (renderers, bodies).
    virtual void OnAttach() {}
    virtual void OnHierarchyActiveChanged(bool /*active*/) {}
    virtual void OnBeforeDestroy() {}

private:
    GameObject* mGameObject = nullptr;
};

// A component with the lifecycle: Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable,
// OnDestroy, and contact reports. It can run routines and scheduled calls.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Calls `fn` after `delay` seconds of game time, under `name` so that it can be cancelled.
    void Invoke(const std::string& name, std::function<void()> fn, float delay);
    void InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float rate);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

private:
    friend class World;
    friend class GameObject;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mEnabledCalled = false;  // OnEnable ran and OnDisable has not
    bool mDestroyCalled = false;
};

}  // namespace engine
