#pragma once
#include <functional>
#include <memory>

namespace game {

enum class EBannerPosition { Top, Bottom };
enum class EBannerType { Banner, SmartBanner };

// The ad mediation service as the game uses it. Availability answers are about this moment: true
// only when an ad can be shown now. Each show calls its callback exactly once, when the ad is over;
// a show while nothing is available does nothing and calls nothing.
class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    virtual void SetUserConsent(bool consent) = 0;
    virtual void Initialize() = 0;

    virtual bool IsInterstitialAvailable() = 0;
    virtual void ShowInterstitial(std::function<void()> onClosed) = 0;

    virtual bool IsRewardVideoAvailable() = 0;
    // `completed` is true only when the video was watched to its end.
    virtual void ShowRewardVideo(std::function<void(bool completed)> onComplete) = 0;

    virtual bool IsBannerAvailable() = 0;
    virtual void ShowBanner(EBannerPosition position, EBannerType type) = 0;
};

// The one mediation service of the run. Unless another is installed it is the house provider,
// which shows the game's own cards (this build has no ad network).
class AdMediation {
public:
    static IAdMediation& Instance();
    // Installs a service (tests install a scripted one); null goes back to the house provider.
    static void SetInstance(std::shared_ptr<IAdMediation> service);

private:
    static inline std::shared_ptr<IAdMediation> sService;
};

}  // namespace game
