/*
 * Creates, copies, destroys and finds game objects. World owns them and carries out activation and
 * attaching, so those methods only forward to it. Create gives an object its transform and
 * registers it, and Instantiate makes a copy by running the original's factory again. The lookups
 * scan World's object list in its order and skip objects no longer alive.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) { SetName(std::move(name)); }

GameObject::~GameObject() {
    // Components go first, the transform last, so that a component's destructor can still reach it.
    while (mComponents.size() > 1) mComponents.pop_back();
    // Done here, not left to member destruction, so the object's other members still exist while
    // the transform is destroyed.
    mComponents.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    // Ownership moves to World below, so this plain pointer is what remains to work with and
    // return.
    GameObject* raw = obj.get();
    auto transform = std::make_unique<Transform>();
    raw->mTransform = transform.get();
    transform->mGameObject = raw;
    // The transform must be the first component, since the destructor keeps the first one until
    // last.
    raw->mComponents.push_back(std::move(transform));
    World::Register(std::move(obj));
    // Parented only after registration, so World already holds the object when its place in the
    // hierarchy changes.
    if (parent) raw->mTransform->SetParent(parent, false);
    return raw;
}

// The copy starts as the factory builds it, then takes the original's name, local placement and
// inactive state. Other changes made to the original since its creation are not transferred here.
// Returns null if there is no factory or the factory yields nothing.
GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent) {
    if (!original || !original->mFactory) {
        Log::Error("Instantiate:The object to instantiate is null or has no factory");
        return nullptr;
    }
    GameObject* copy = original->mFactory();
    if (!copy) return nullptr;
    // Lets the copy be instantiated in turn; its own copies then end in "(Clone)(Clone)".
    copy->mFactory = original->mFactory;
    copy->SetName(original->name() + "(Clone)");
    if (parent) copy->transform()->SetParent(parent, false);
    // Set after parenting, so the copy ends with the original's local values whatever the new
    // parent is.
    copy->transform()->SetLocalPosition(original->transform()->localPosition());
    copy->transform()->SetLocalRotation(original->transform()->localRotation());
    copy->transform()->SetLocalScale(original->transform()->localScale());
    if (!original->activeSelf()) copy->SetActive(false);
    return copy;
}

void GameObject::SetLayerRecursively(int layer) {
    mLayer = layer;
    for (Transform* child : mTransform->children()) child->gameObject()->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) { World::SetActive(this, active); }

bool GameObject::dontDestroyOnLoad() const {
    // Only the flag of the topmost object counts, so a child's answer changes when it moves to
    // another root.
    return const_cast<Transform*>(mTransform)->root()->gameObject()->mDontDestroyOnLoad;
}

void GameObject::Attach(std::unique_ptr<Component> component) { World::AttachComponent(this, std::move(component)); }

void GameObject::OnParentChanged(bool wasActiveInHierarchy) { World::OnHierarchyChanged(this, wasActiveInHierarchy); }

GameObject* GameObject::Find(std::string_view name) {
    size_t slash = name.find('/');
    // "A/B/C" looks for "B/C" below each active root named "A". Roots may share a name, so the
    // search goes on to the next one when a root has no active match.
    if (slash != std::string_view::npos) {
        std::string_view rootName = name.substr(0, slash);
        for (GameObject* root : RootObjects())
            if (root->name() == rootName && root->activeInHierarchy())
                if (Transform* t = root->transform()->Find(name.substr(slash + 1)))
                    if (t->gameObject()->activeInHierarchy()) return t->gameObject();
        return nullptr;
    }
    // A plain name matches at any depth; among duplicates the first in World's list wins.
    for (auto& obj : World::Objects())
        if (obj->IsAlive() && obj->mActiveInHierarchy && obj->name() == name) return obj.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& obj : World::Objects())
        if (obj->IsAlive() && obj->mActiveInHierarchy && obj->mTag == tag) return obj.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& obj : World::Objects())
        if (obj->IsAlive() && obj->mActiveInHierarchy && obj->mTag == tag) out.push_back(obj.get());
    return out;
}

// Unlike the searches by name and tag, this includes inactive objects. The result is a snapshot of
// unowned pointers, so it does not follow later creation or destruction.
std::vector<GameObject*> GameObject::AllObjects() {
    std::vector<GameObject*> out;
    for (auto& obj : World::Objects())
        if (obj->IsAlive()) out.push_back(obj.get());
    return out;
}

// Scans all objects on each call, inactive roots included, which is why Find checks for activity
// itself.
std::vector<GameObject*> GameObject::RootObjects() {
    std::vector<GameObject*> out;
    for (auto& obj : World::Objects())
        if (obj->IsAlive() && !obj->mTransform->parent()) out.push_back(obj.get());
    return out;
}

}  // namespace engine
