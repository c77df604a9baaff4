#pragma once

namespace game {

// Entry point of the platform's native extras. The desktop has no touch feedback to give.
class PluginUtil {
public:
    // The player pressed to aim.
    static void TouchFeedBack() {}
    static void InitUtil() {}
};

}  // namespace game
