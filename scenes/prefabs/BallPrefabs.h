#pragma once

namespace engine {
class GameObject;
}

namespace scenes {

// Registers the templates "BallPrefabs/Ball" and "BallPrefabs/Center" with the resource loader.
void RegisterBallPrefabs();

// A ball: its sprite, an overlay child just in front with its own frame player, a circle collider on
// layer "Ball" and a kinematic body (so that under the centre it is part of the centre's body).
engine::GameObject* MakeBallPrefab();
// The centre piece: its sprite, a circle collider on layer "BallCenter" and a dynamic body pinned at
// its position that can only turn.
engine::GameObject* MakeCenterPrefab();

}  // namespace scenes
