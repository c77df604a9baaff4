#pragma once

// Builds the scene "MapEditor": the game's camera, walls and effect library, the field area between a
// status band at the top and a tool band at the bottom (the same heights as the game's panels, so the
// field reaches exactly as far), the editor, its prompt and the debug flag.
class EditorScene {
public:
    static constexpr const char* kName = "MapEditor";
    // Registers the scene and the editor's named buttons.
    static void Register();
    static void Build();
};
