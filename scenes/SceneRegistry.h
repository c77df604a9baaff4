#pragma once
#include <string>

// Registers every scene builder and every prefab with the engine, and picks the scene a run begins in.
class SceneRegistry {
public:
    static void RegisterAll();
    // `level` > 0 asks for that level directly.
    static std::string FirstScene(int level);
};
