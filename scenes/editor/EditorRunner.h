#pragma once
#include <string>

#include "scenes/editor/EditorScript.h"

// The editor's state at the end of a scripted run.
struct EditorReport {
    std::string mapName;
    bool dirty = false;
    int ballCount = 0;
    int selectedCount = 0;
    int undoDepth = 0;
    std::string colorCount;
    std::string lastError;
    std::string status;
    bool inputShown = false;
    bool holdingPen = false;
    std::string scene;
    int64_t frames = 0;

    std::string ToJson() const;
};

// Opens the scene "MapEditor" and plays a script into it frame by frame, as a designer's keys and
// mouse would. Expects the engine started and the scenes registered.
class EditorRunner {
public:
    // Open(), Play(script), then the report (a playtest still running is ended first).
    static EditorReport Run(const EditorScript& script);
    // Loads the editor scene and lets it settle.
    static void Open();
    // Plays the commands into the scene as it stands; returns the frames stepped.
    static int64_t Play(const EditorScript& script);
    // Snapshot of the editor as it stands.
    static EditorReport Report();
};
