#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

// The game's gateway to the ad mediation service (AdMediation::Instance): interstitials, and rewarded
// videos whose completion grants one spin and one laser. One lives for the whole run, from the first
// scene; a later one destroys itself.
class AdsManager : public engine::Behaviour {
public:
    static inline AdsManager* Ins = nullptr;

    // Shows an interstitial if one is ready; InterstitialClosed follows when it closes.
    void Full();
    // Shows a rewarded video if one is ready; CompleteMethod follows when it ends.
    void Video();
    void InterstitialClosed();
    // A completed video: one spin and one laser, "IapSuccess" with "", two analytics bonuses.
    void CompleteMethod(bool completed);

    // Banners are not shown in this game.
    void ShowBanner() {}
    void HideBanner() {}
    // Waits for a banner, then shows a smart banner at the bottom.
    engine::Routine WaitShowBanner();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace game
