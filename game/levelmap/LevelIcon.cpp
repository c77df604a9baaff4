/*
 * Works out which level a map icon stands for and gives the icon the look of a passed, current or
 * locked level. Start derives the number from the object's name and its parent's name, draws it
 * and passes it to the sprite button as the message parameter. UpdateLevelState then compares it
 * with the player's progress and with mNextLockedLevel, which has to be set beforehand: at its
 * default of 0 no level is open outside debug mode.
 */
#include "game/levelmap/LevelIcon.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/flow/GlobalData.h"
#include "game/ui/DebugMode.h"
#include "game/ui/SpriteButton.h"

namespace game {

namespace {

// A whole number making up all of `text`, else nullopt.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing characters: "12a" parses 12 but stops at the "a". Empty text
    // and numbers too large for an int fail through ec. A negative number passes and is left to
    // the callers' range checks.
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

int LevelIcon::LevelFromNames(const std::string& iconName, const std::string& routeName, int presetLevel) {
    const size_t cut = iconName.find('_');
    int x = 0;
    if (cut == std::string::npos) {
        engine::Log::Error("Level btn name has to be with format of Level_x");
        // Without a number in the name the preset level stands; it still has to fit in a route.
        x = presetLevel;
    } else {
        // An unreadable number becomes 0 and so fails the range check below. "Level_3" under
        // "Route_2" gives 3 + 10 * (2 - 1) = 13.
        x = WholeNumber(std::string_view(iconName).substr(cut + 1)).value_or(0);
    }
    if (x <= 0 || x > kLevelsPerRoute) {
        engine::Log::Error("Levelbtn name has to be with format of level_x where x is in [1,10]");
        return 0;
    }
    const size_t routeCut = routeName.find('_');
    std::optional<int> route;
    if (routeName.find("Route") != std::string::npos && routeCut != std::string::npos)
        route = WholeNumber(std::string_view(routeName).substr(routeCut + 1));
    // The upper bound keeps the result within an int: route 100000 ends at level 1000000.
    if (!route || *route <= 0 || *route > 100000) {
        engine::Log::Error("Level btn's parent must be with a name like 'Route_X' where X is greater than 0");
        return 0;
    }
    return x + kLevelsPerRoute * (*route - 1);
}

void LevelIcon::Start() {
    engine::Transform* parent = transform()->parent();
    const int level = LevelFromNames(gameObject()->name(), parent ? parent->gameObject()->name() : "", levelNumber);
    // Names that do not fit leave the preset number, the text and the button's parameter
    // untouched.
    if (level <= 0) return;
    levelNumber = level;
    ShowNumber();
    // A level beyond the last one is reported, yet the icon keeps its number and its button
    // parameter.
    if (levelNumber > GlobalData::sMaxLevelCnt) engine::Log::Error("LevelIcon:LevelNumber > GlobalData.sMaxLevelCnt");
    if (auto* button = GetComponent<SpriteButton>()) button->msgParam = std::to_string(levelNumber);
}

void LevelIcon::ShowNumber() {
    engine::TextMesh* text = levelNumberText.get();
    if (!text) return;
    const std::string digits = std::to_string(levelNumber);
    text->SetText(digits);
    struct Look {
        float scale, y;
    };
    // Longer numbers are set smaller and a little lower, inside the icon's lens.
    const Look look = digits.size() == 1 ? Look{0.1f, 0.29f} : digits.size() == 2 ? Look{0.08f, 0.22f} : Look{0.06f, 0.18f};
    text->transform()->SetLocalScale({look.scale, look.scale, look.scale});
    text->transform()->SetLocalPosition({0, look.y, -0.01f});
}

bool LevelIcon::IsOpen() const {
    // Must agree with the enabled states in UpdateLevelState. With 4 levels passed and the first
    // locked level at 11, levels 1 to 5 are open and 6 is not.
    return DebugMode::IsDebugMode ||
           (levelNumber >= 1 && levelNumber < mNextLockedLevel && levelNumber <= GlobalData::sCurPassedLevel + 1);
}

void LevelIcon::UpdateLevelState() {
    auto* button = GetComponent<SpriteButton>();
    auto* look = GetComponent<engine::SpriteRenderer>();
    auto show = [&](const std::shared_ptr<engine::Sprite>& sprite, engine::Color tint, bool enabled) {
        // The button first: switching it greys its renderer, and the icon's own tint goes on top.
        if (button) {
            button->oldColor = engine::Color::White();
            button->SetDisabled(!enabled);
        }
        if (look) {
            look->SetSprite(sprite);
            look->SetColor(tint);
        }
    };
    auto showStars = [&](int count) {
        if (!stars) return;
        stars->gameObject()->SetActive(count >= 0);
        // A count of -1 hides the stars, while 0 shows the picture for no stars. The clamp keeps
        // the index inside the four sprites.
        if (count >= 0) stars->SetSprite(starsSprites[static_cast<size_t>(std::clamp(count, 0, 3))]);
    };
    const int passed = GlobalData::sCurPassedLevel;
    mIsCurLevel = false;
    // Debug mode opens every icon with no stars and marks none as the current level.
    if (DebugMode::IsDebugMode) {
        showStars(0);
        show(normalLevelIcon, engine::Color::White(), true);
        return;
    }
    if (levelNumber > 0 && levelNumber < mNextLockedLevel && levelNumber <= passed) {
        showStars(GlobalData::GetLevelStars(levelNumber));
        show(normalLevelIcon, engine::Color::White(), true);
    } else if (levelNumber > 0 && levelNumber < mNextLockedLevel && levelNumber == passed + 1) {
        // The level right after the last passed one is current, unless mNextLockedLevel stops it:
        // with 4 passed and a first locked level of 5, level 5 takes the locked look below.
        showStars(-1);
        show(CurLevelIcon, engine::Color::White(), true);
        mIsCurLevel = true;
    } else {
        showStars(-1);
        show(greyLevelIcon, kLockedTint, false);
    }
}

}  // namespace game
