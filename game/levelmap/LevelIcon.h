#pragma once
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Sprite;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace game {

// One level on the level map. Its level follows from its name "Level_x" and its route "Route_X":
// x + 10·(X − 1). It shows the level's stars, or that it is the current or a locked level.
class LevelIcon : public engine::Behaviour {
public:
    static constexpr int kLevelsPerRoute = 10;
    static constexpr engine::Color kLockedTint{0.9f, 0.9f, 0.9f, 0.6f};

    int levelNumber = 0;
    // The first locked level, given by the level map.
    int mNextLockedLevel = 0;
    bool mIsCurLevel = false;

    // Scene-editor fields.
    engine::Ptr<engine::TextMesh> levelNumberText;
    engine::Ptr<engine::SpriteRenderer> stars;
    std::array<std::shared_ptr<engine::Sprite>, 4> starsSprites;
    std::shared_ptr<engine::Sprite> normalLevelIcon, greyLevelIcon, CurLevelIcon;

    // The level an icon named `iconName` under a route named `routeName` stands for; 0 (logged) when
    // either name does not follow the pattern.
    static int LevelFromNames(const std::string& iconName, const std::string& routeName, int presetLevel);

    void UpdateLevelState();
    bool IsOpen() const;

    void Start() override;

private:
    void ShowNumber();
};

}  // namespace game
