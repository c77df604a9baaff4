#pragma once

namespace engine {
class Transform;
}

// The root of the objects that live for the whole run, "GlobalObjs": progress, sound, items, ads,
// locks, analytics, game centre and the screen curtain. The start scene makes it; a run opened
// straight on a level makes it before the level loads.
class GlobalObjects {
public:
    static constexpr const char* kName = "GlobalObjs";
    // The root, made when there is none yet.
    static engine::Transform* Ensure();
};
