#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

// A timed list of player actions for a headless run, one command a line:
//   shoot X Y     wait until the play state takes input, press at world point X,Y, release next frame
//   press X Y / move X Y / release X Y    raw pointer actions at a world point
//   wait SECONDS  let game time pass
//   continue      continue a lost level by spin, when that is offered
//   tap NAME      tap the centre of the first active object whose name, or path from its root, ends
//                 with NAME ("StartBtn", "ReturnBtn", "Route_1/Level_2")
//   tap X Y       tap the point X,Y of the 640×960 reference screen, in pixels from its lower left
//   key NAME      press and release a key or controller button ("Space", "LeftArrow", "GamepadA")
//   hold NAME S   hold a key or controller button down for S seconds
//   stick AXIS V  tilt a controller stick or trigger ("LeftX", "LeftY", "RightX", "RightY",
//                 "TriggerLeft", "TriggerRight") to V in -1..1 and leave it there
// '#' starts a comment; blank lines are skipped.
struct ScenarioCommand {
    enum class Kind { Shoot, Press, Move, Release, Wait, Continue, TapName, TapPoint, Key, Hold, Stick };
    Kind kind;
    float x = 0, y = 0;  // world point, screen point for TapPoint, seconds for Wait and Hold, value for Stick
    int line = 0;
    std::string name;  // TapName
    engine::KeyCode key = engine::KeyCode::None;            // Key, Hold
    engine::GamepadAxis axis = engine::GamepadAxis::LeftX;  // Stick
};

class ScenarioScript {
public:
    // Parses the whole text; on the first bad line returns nullopt with "line N: reason" in `error`.
    static std::optional<ScenarioScript> Parse(const std::string& text, std::string& error);
    static std::optional<ScenarioScript> Load(const std::string& path, std::string& error);

    const std::vector<ScenarioCommand>& commands() const { return mCommands; }

private:
    std::vector<ScenarioCommand> mCommands;
};
