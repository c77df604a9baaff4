#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "game/data/LevelData.h"
#include "game/field/MapSnapshot.h"

namespace game {

// What the editor holds of an open map, kept aside while the map is played in the game scene.
struct EditorSession {
    std::string mapName;
    uint16_t levelID = 0;
    StaticData::LevelData levelData;
    MapSnapshot field;
    std::deque<MapSnapshot> history;
    bool dirty = false;
    bool loadFailed = false;
    int penKind = 0;
    int penColor = 0;
};

}  // namespace game
