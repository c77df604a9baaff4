#pragma once
#include <optional>
#include <string>
#include <vector>

// A timed list of player actions for a headless run, one command a line:
//   shoot X Y     wait until the play state takes input, press at world point X,Y, release next frame
//   press X Y / move X Y / release X Y    raw pointer actions at a world point
//   wait SECONDS  let game time pass
//   continue      continue a lost level by spin, when that is offered
// '#' starts a comment; blank lines are skipped.
struct ScenarioCommand {
    enum class Kind { Shoot, Press, Move, Release, Wait, Continue };
    Kind kind;
    float x = 0, y = 0;  // world point, or seconds for Wait
    int line = 0;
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
