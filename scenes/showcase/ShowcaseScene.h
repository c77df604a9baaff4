#pragma once

// A small scene that shows what the engine draws, moves and plays: a background, balls of every colour,
// world text and a sound.
class ShowcaseScene {
public:
    static void Build();
};
