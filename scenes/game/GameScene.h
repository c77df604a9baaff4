#pragma once

namespace engine {
class Camera;
class Transform;
}

// Builds the scene "Game": camera and walls, the level background, the field's play state with its ready
// and result states, the shooter, the score bar, the centre fish, the play panels, the effect library,
// and the global objects root when the scene is opened directly.
class GameScene {
public:
    static void Build();
    // The root of objects that live for the whole run ("GlobalObjs"), made once.
    static engine::Transform* EnsureGlobalObjects();
    // The orthographic main camera over the 6.4 × 9.6 reference screen.
    static engine::Camera* BuildCamera();
    // Reference pixels from the screen's top to the top wall: the upper panel and the score bar's band.
    static float PlayAreaTopHeight();
};
