/*
 * Keeps lists of object pointers by key, reached through static methods that act on the current
 * manager and do nothing without one. The pointers do not keep objects alive, so a list may hold
 * dead entries until the next removal under that key.
 */
#include "game/ui/DynamicObjMgr.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace game {

void DynamicObjMgr::Awake() { mInstance = this; }

void DynamicObjMgr::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

void DynamicObjMgr::AddDynamicObj(const std::string& key, engine::GameObject* obj) {
    if (!mInstance || !obj) return;
    List& list = mInstance->objMap[key];
    if (std::none_of(list.begin(), list.end(), [obj](const auto& p) { return p.get() == obj; })) list.emplace_back(obj);
}

void DynamicObjMgr::RemoveDynamicObj(const std::string& key, engine::GameObject* obj) {
    if (!mInstance) return;
    auto it = mInstance->objMap.find(key);
    if (it == mInstance->objMap.end()) return;
    // Objects destroyed without telling (a scene unload) go at the same time.
    std::erase_if(it->second, [obj](const auto& p) { return !p || p.get() == obj; });
    if (it->second.empty()) mInstance->objMap.erase(it);
}

// Points into the map itself: removing the last object under the key erases the list, so callers
// should not hold on to it.
const DynamicObjMgr::List* DynamicObjMgr::GetDynamicObjList(const std::string& key) {
    if (!mInstance) return nullptr;
    auto it = mInstance->objMap.find(key);
    return it == mInstance->objMap.end() ? nullptr : &it->second;
}

// An object under a hidden parent does not count as shown.
bool DynamicObjMgr::AnyActive(const std::string& key) {
    const List* list = GetDynamicObjList(key);
    return list && std::any_of(list->begin(), list->end(), [](const auto& p) { return p && p->activeInHierarchy(); });
}

}  // namespace game
