#pragma once

namespace engine {
class Transform;
}

namespace game {
class RateMgr;
}

namespace scenes {

// The menu scene's rating manager with its dialog: a question over a dimmed screen, "rate now" and
// "later". `canvas` is the menu's front canvas.
game::RateMgr* BuildRatePrompt(engine::Transform* canvas);

}  // namespace scenes
