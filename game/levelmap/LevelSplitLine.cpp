/*
 * Sets up a route's gate once, in Start. The route number comes from the parent's name and gives
 * the route's last level; the next lock after that level then decides whether the gate vanishes,
 * shows the missing stars, or stays without count and tip.
 */
#include "game/levelmap/LevelSplitLine.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "game/flow/GlobalData.h"
#include "game/levelmap/LevelIcon.h"
#include "game/tasks/UnlockMgr.h"

namespace game {

namespace {

// X of a parent named "Route_X", 0 when it is not one.
int RouteNumber(const engine::Transform* parent) {
    if (!parent) return 0;
    const std::string& name = parent->gameObject()->name();
    const size_t cut = name.find('_');
    if (name.find("Route") == std::string::npos || cut == std::string::npos) return 0;
    int route = 0;
    auto [ptr, ec] = std::from_chars(name.data() + cut + 1, name.data() + name.size(), route);
    // The digits must run to the end of the name: "Route_3" gives 3, while "Route_3b", "Route_"
    // and "Route_0" give 0, which Start reports as an error.
    return ec == std::errc() && ptr == name.data() + name.size() && route > 0 ? route : 0;
}

}  // namespace

void LevelSplitLine::Start() {
    const int route = RouteNumber(transform()->parent());
    if (route <= 0) {
        engine::Log::Error("LevelSplitLine: its parent must be with a name like 'Route_X'");
        return;
    }
    if (m_Tip_En) m_Tip_En->SetActive(true);
    const int lastOfRoute = LevelIcon::kLevelsPerRoute * route;
    mNextLevelNumber = lastOfRoute + 1;
    const StaticData::LockData* lock = UnlockMgr::GetNextLevelLockData(lastOfRoute);
    if (!lock) {
        gameObject()->SetActive(false);
        return;
    }
    // With ten levels to a route, route 2 ends at 20, so a lock up to 30 shows its count and a
    // later one hides count and tip.
    if (lock->mLockParam1 <= lastOfRoute + LevelIcon::kLevelsPerRoute) {
        if (m_StarCountText) {
            m_StarCountText->gameObject()->SetActive(true);
            m_StarCountText->SetText(std::to_string(lock->mNeedStarCount - GlobalData::StarCount()));
        }
        return;
    }
    if (m_StarCountText) m_StarCountText->gameObject()->SetActive(false);
    if (m_Tip_En) m_Tip_En->SetActive(false);
}

}  // namespace game
