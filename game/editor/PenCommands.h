#pragma once
#include <optional>
#include <string_view>

#include "game/field/BallTypes.h"

namespace game {

// The short commands typed into the editor's prompt to set the pen's kind and colour ("red", "st", "ib").
class PenCommands {
public:
    struct Pen {
        EBallType kind;
        std::optional<EColorType> color;  // nothing: the colour list stays as it is
    };

    static constexpr const char* kTip =
        "输入快捷命令：\n stone|bomb|ice \n "
        "rand|red|green|yellow|purple|blue|deepblue|brown|orange|pink|white|change|split|ib";

    // The first row whose word equals the lower-cased text or whose prefix starts it; nothing when
    // no row matches.
    static std::optional<Pen> Parse(std::string_view text);
};

}  // namespace game
