#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The play screen's menu button under the upper panel, folding out the music and sound switches,
// the "How to play" panel and the way back to the level map.
namespace GameMenuBuilder {

// `upPanel`: the upper play panel the menu sits under (it hides with it); `front`: the canvas the menu
// and its help panel are on; `logic`: the scene's state machine, whose play state leads back to the map.
void Build(engine::Transform* upPanel, engine::Transform* front, engine::GameObject* logic);

}  // namespace GameMenuBuilder
