#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Object.h"
#include "game/services/AdMediation.h"

namespace game {

class HouseAdCard;

// The mediation service of this desktop build: no ad network, only the game's own full-screen cards.
// An interstitial is a card whose close button appears after 2 s; a rewarded video is a short
// animation with a 5 s countdown, complete only when the countdown ran out. Both pause the game
// while they show. A headless run has nobody to press close: its interstitial closes itself when the
// button would appear, and its video plays to the end.
//
// Settings switch the ads off: ORBVORTEX_ADS=0 (all), ORBVORTEX_INTERSTITIALS=0,
// ORBVORTEX_REWARDED_ADS=0 ("0", "false", "off" or "no").
class HouseAdProvider : public IAdMediation {
public:
    static constexpr std::string_view kAdsSetting = "ORBVORTEX_ADS";
    static constexpr std::string_view kInterstitialsSetting = "ORBVORTEX_INTERSTITIALS";
    static constexpr std::string_view kRewardedSetting = "ORBVORTEX_REWARDED_ADS";

    static bool InterstitialsEnabled();
    static bool RewardedVideosEnabled();

    void SetUserConsent(bool consent) override { mConsent = consent; }
    void Initialize() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(std::function<void()> onClosed) override;
    bool IsRewardVideoAvailable() override;
    void ShowRewardVideo(std::function<void(bool completed)> onComplete) override;
    // The house has no banners.
    bool IsBannerAvailable() override { return false; }
    void ShowBanner(EBannerPosition, EBannerType) override {}

    bool initialized() const { return mInitialized; }
    bool consent() const { return mConsent; }
    // The card on screen, or null.
    HouseAdCard* currentCard() const;

private:
    bool Showing() const;

    bool mInitialized = false;
    bool mConsent = false;
    engine::Ptr<HouseAdCard> mCard;
};

}  // namespace game
