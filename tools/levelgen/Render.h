#pragma once
#include <string>

namespace levelgen {

struct RenderRequest {
    std::string resourceDir;  // the packaged resource root (art, tables)
    std::string mapText;      // the map to show
    int level = 0;            // its level number: the table row gives colours and the background
    std::string pngPath;
};

// Loads the map through the game's own loader into a headless field with the packaged art and the
// level's background, and writes what the software renderer draws. Errors and warnings of the load are
// returned in `log` (one per line); false when nothing could be drawn.
bool RenderLevel(const RenderRequest& request, std::string& log);

}  // namespace levelgen
