#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

// Asks the player once a run, on the third visit to the menu, to rate the game, and opens its store
// page when they agree. Lives in the menu scene, so it starts on every visit.
class RateMgr : public engine::Behaviour {
public:
    static constexpr const char* kRatedKey = "IsRated";
    static constexpr int kAskOnVisit = 3;
    static constexpr float kShowDelay = 0.3f;

    engine::Ptr<engine::GameObject> m_RateUI;
    std::vector<std::string> m_UrlsForPlatform;  // kept for the scene data; the store page is built
    bool mIsRated = false;
    // Starts of the rate manager in this run; not stored.
    static inline int mMenuSceneEnterCount = 0;

    void ShowRateDialog();
    void OnYesBtn();
    void OnNoBtn();
    void CheckShouldShow();

    // The game's page in the store: https://<store host>/store/apps/details?id=<application id>.
    static std::string StorePageUrl();

    void Start() override;
};

}  // namespace game
