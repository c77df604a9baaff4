#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;

// What the tween system keeps for one tween. Private to engine/tween.
struct TweenState {
    using Values = std::array<float, 4>;

    uint64_t id = 0;
    int size = 1;  // components of Values in use

    // The object whose life bounds the tween; kills by target match it or its game object.
    Object* target = nullptr;
    GameObject* targetOwner = nullptr;
    std::shared_ptr<bool> targetAlive;

    std::function<Values()> read;
    std::function<void(const Values&)> write;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::string name;

    Values to{};     // as given: the end, or the offset when relative
    Values from{};   // read at the start
    Values end{};    // resolved at the start
    bool shortestAngles = false;
    bool relative = false;
    bool unscaled = false;
    Ease ease;
    float delay = 0;
    float duration = 0;
    double elapsed = 0;  // since creation, delay included
    bool started = false;
    bool done = false;

    bool TargetGone() const { return targetAlive && !*targetAlive; }
};

}  // namespace engine
