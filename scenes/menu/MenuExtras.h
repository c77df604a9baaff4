#pragma once

namespace engine {
class GameObject;
class Transform;
}

namespace game {
class Menu_Start;
}

// What the menu scene shows besides its two screens' own controls.
namespace MenuExtras {

// The main menu: the start button's random backdrop and its blinking glow, and a "How to play" button
// (top right) that opens the rules and credits on `front`; the back key closes them first.
void AddToMainMenu(game::Menu_Start* state, engine::Transform* mainRoot, engine::Transform* front);
// The key (DynamicObjMgr) of the level map's drifting plankton and bubbles.
inline constexpr const char* kDriftKey = "MapDrift";
// The level map: plankton clouds and bubbles drifting between the background and the routes, bubbles
// rising and two columns of them climbing the sides; they stay on the screen while the map scrolls
// under them. The current level's glow sparkles for a while after the map opens.
void AddToLevelMap(engine::Transform* map, engine::GameObject* curLevelGlow);
// The rating prompt, asked on the third menu visit of a run.
void AddToScene(game::Menu_Start* state, engine::Transform* front);

}  // namespace MenuExtras
