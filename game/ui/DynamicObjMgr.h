#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

// Objects registered under a key, so one part of a screen can find what another made without a link
// between them.
class DynamicObjMgr : public engine::Behaviour {
public:
    using List = std::vector<engine::Ptr<engine::GameObject>>;

    static inline DynamicObjMgr* mInstance = nullptr;

    std::map<std::string, List, std::less<>> objMap;

    // Adds an object once under the key.
    static void AddDynamicObj(const std::string& key, engine::GameObject* obj);
    // Removes it; a key whose list empties goes too.
    static void RemoveDynamicObj(const std::string& key, engine::GameObject* obj);
    // The live objects under the key; null without a manager or with an unknown key.
    static const List* GetDynamicObjList(const std::string& key);
    // Whether any object under the key is shown now.
    static bool AnyActive(const std::string& key);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
