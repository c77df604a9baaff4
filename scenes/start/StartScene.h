#pragma once

// Builds the scene "Start": the global objects root, the logos and the start-up logic that goes on to
// "Menu" after them.
class StartScene {
public:
    static void Build();
};
