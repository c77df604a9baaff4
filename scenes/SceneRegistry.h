#pragma once
#include <cstdint>

// Registers every scene builder and prefab with the engine, and starts a run.
class SceneRegistry {
public:
    static void RegisterAll();
    // Makes the global objects root and lets it load the player's progress and the data tables, for a
    // run that opens a level directly.
    static void Boot();
    // Starts a run the way the game does: the scene "Start" makes the root, shows the logos and goes on
    // to the menu.
    static void Start();
    // The level a run opens on: `requested` when given, else the one after the highest passed level.
    static uint16_t ChooseLevel(int requested);
    // Selects the level (as the level map does) and loads the scene "Game".
    static void OpenLevel(uint16_t level);
};
