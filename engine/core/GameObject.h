/*
 * Scene node that owns its components and answers lookups over itself, its subtree, its ancestors
 * or the whole world. AddComponent builds a component and hands it to Attach; the lookup templates
 * then walk mComponents, cast each entry to the wanted type and pass over those already marked
 * dead. Subtree and ancestor walks go from node to node through the Transform links, so mTransform
 * must be set before a subtree search. The pointers handed out are non-owning.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Transform.h"

namespace engine {

// A named node of the scene: a transform, components, a tag, a layer and an active flag.
// Objects are owned by the world; hold them with Ptr<GameObject> across frames.
class GameObject : public Object {
public:
    using Factory = std::function<GameObject*()>;

    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // A new copy made by the factory that built `original` (templates and prefabs carry one).
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

    Transform* transform() const { return mTransform; }
    const std::string& tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return mTag == tag; }
    int layer() const { return mLayer; }
    void SetLayer(int layer) { mLayer = layer; }
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool active);

    void SetFactory(Factory factory) { mFactory = std::move(factory); }
    const Factory& factory() const { return mFactory; }
    bool dontDestroyOnLoad() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // The raw pointer is taken before the move, because `component` is empty once Attach has
        // received ownership.
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        // Entries are tried in vector order, so the earliest live match wins when several
        // components fit T.
        for (auto& c : mComponents)
            if (auto* t = ComponentCast<T>(c.get()); t && t->IsAlive()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : mComponents)
            if (auto* t = ComponentCast<T>(c.get()); t && t->IsAlive()) out.push_back(t);
        return out;
    }
    // Depth-first search: this object, then each child's whole subtree in turn. With
    // includeInactive false, an inactive object ends its branch at once, so even its own T is not
    // found.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !mActiveInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : mTransform->children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts with this object's own components and then climbs to the root. Unlike the child
    // search, it does not look at the active flags.
    template <typename T>
    T* GetComponentInParent() const {
        for (Transform* t = mTransform; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    // The raw list with no life check, so a caller that must avoid dead components has to test
    // IsAlive itself.
    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

    // The first active object with this name, anywhere; a path "a/b" searches below root "a".
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // Objects inactive in the hierarchy are passed over; among the rest, the order of AllObjects
    // decides which match is returned.
    template <typename T>
    static T* FindObjectOfType() {
        for (GameObject* go : AllObjects())
            if (go->mActiveInHierarchy)
                if (auto* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    static std::vector<GameObject*> AllObjects();
    static std::vector<GameObject*> RootObjects();

    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    friend class Object;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged(bool wasActiveInHierarchy);
    void RefreshActive();
    // Appends to the caller's vector so the recursion needs no merging of partial lists. The order
    // and the pruning of inactive branches match GetComponentInChildren.
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !mActiveInHierarchy) return;
        for (auto& c : mComponents)
            if (auto* t = ComponentCast<T>(c.get()); t && t->IsAlive()) out.push_back(t);
        for (Transform* child : mTransform->children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    Transform* mTransform = nullptr;
    std::vector<std::unique_ptr<Component>> mComponents;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    // Object::DontDestroyOnLoad sets this on the root of the hierarchy, not on the object it was
    // given.
    bool mDontDestroyOnLoad = false;
    bool mPendingDestroy = false;
    // Resources::Instantiate stores the prefab's factory here after building the object.
    Factory mFactory;
};

// Defined here because the body needs the complete GameObject type. A component without an owner
// gets null.
template <typename T>
T* Component::GetComponent() const {
    return mGameObject ? mGameObject->GetComponent<T>() : nullptr;
}

}  // namespace engine
