#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/services/AdMediation.h"

namespace adstest {

// A mediation service whose answers the test scripts: what is available and how a shown ad ends.
class FakeAdMediation : public game::IAdMediation {
public:
    bool interstitialAvailable = true;
    bool videoAvailable = true;
    bool bannerAvailable = false;
    // When set, a shown video ends at once with this result; otherwise it waits for Finish*.
    std::optional<bool> autoComplete;
    int completionCallsPerVideo = 1;  // a faulty network may call back more than once

    std::vector<std::string> calls;
    std::function<void()> pendingClosed;
    std::function<void(bool)> pendingVideo;

    void SetUserConsent(bool consent) override { calls.push_back(consent ? "consent:true" : "consent:false"); }
    void Initialize() override { calls.push_back("init"); }
    bool IsInterstitialAvailable() override { return interstitialAvailable; }
    void ShowInterstitial(std::function<void()> onClosed) override {
        calls.push_back("interstitial");
        pendingClosed = std::move(onClosed);
    }
    bool IsRewardVideoAvailable() override { return videoAvailable; }
    void ShowRewardVideo(std::function<void(bool)> onComplete) override {
        calls.push_back("video");
        pendingVideo = std::move(onComplete);
        if (autoComplete) FinishVideo(*autoComplete);
    }
    bool IsBannerAvailable() override { return bannerAvailable; }
    void ShowBanner(game::EBannerPosition position, game::EBannerType type) override {
        calls.push_back(std::string("banner:") + (position == game::EBannerPosition::Bottom ? "bottom" : "top") +
                        (type == game::EBannerType::SmartBanner ? ":smart" : ":plain"));
    }

    void CloseInterstitial() {
        auto cb = std::move(pendingClosed);
        if (cb) cb();
    }
    void FinishVideo(bool completed) {
        auto cb = std::move(pendingVideo);
        for (int i = 0; cb && i < completionCallsPerVideo; ++i) cb(completed);
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

}  // namespace adstest
