#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

// Creates objects from templates at set times after it starts, optionally waiting for a named event
// each, and can destroy itself once everything is made.
class AutoCreateObj : public engine::Behaviour {
public:
    struct ObjData {
        std::function<engine::GameObject*()> mPrefab;
        engine::Ptr<engine::GameObject> mAnchor;
        bool mIsChildOfAnchor = false;
        engine::Vec3 mRelativePos;
        engine::Vec3 mRelativeAngles;  // Euler degrees
        float mCreateTime = 0;
        float mLifeTime = 0;  // seconds; 0 keeps the object
        std::string mConditionEvent;
        bool mEatEvent = false;
        bool mCreated = false;
    };

    std::vector<ObjData> objDataList;
    bool autoUpdateTime = true;
    // When set, every made object that carries a DynamicObj is registered under this key.
    std::string dynamicObjKey;
    float elapsedTime = 0;
    bool destroyWhenFinish = false;
    float latestTime = 0.1f;
    std::vector<std::string> mEvents;

    void AddEvent(const std::string& name);
    void RemoveEvent(const std::string& name);
    float GetElapsedTime() const { return elapsedTime; }
    void SetElapsedTime(float t);
    void SetAnchor(engine::GameObject* anchor);

    void Start() override;
    void Update() override;

private:
    void CreateDue();
    void Create(ObjData& data);
    bool HasEvent(const std::string& name) const;
};

}  // namespace game
