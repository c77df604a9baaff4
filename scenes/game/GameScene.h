#pragma once

// Builds the scene "Game": camera and walls, the level background, the field's play state with its ready
// and result states, the shooter, the score bar, the centre fish, the play panels, the effect library.
// Opened first, it sends the run to "Start" for the global objects.
class GameScene {
public:
    static void Build();
    // Reference pixels from the screen's top to the top wall: the upper panel and the score bar's band.
    static float PlayAreaTopHeight();
};
