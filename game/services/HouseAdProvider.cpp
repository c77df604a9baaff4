/*
 * Decides whether a house ad may be shown and opens its card. An ad is available once Initialize
 * has run, while no unfinished card is up and while both the general setting and the one for its
 * kind are on. The Show methods test this again and hand the callback to the card, which makes the
 * later call.
 */
#include "game/services/HouseAdProvider.h"

#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "game/services/HouseAdCard.h"

namespace game {
namespace {

// A missing setting counts as on. Case is ignored, so "OFF" switches off as "off" does.
bool SettingOn(std::string_view name) {
    std::string value = engine::Settings::Get(name, "1");
    for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return !(value == "0" || value == "false" || value == "off" || value == "no");
}

}  // namespace

bool HouseAdProvider::InterstitialsEnabled() { return SettingOn(kAdsSetting) && SettingOn(kInterstitialsSetting); }

bool HouseAdProvider::RewardedVideosEnabled() { return SettingOn(kAdsSetting) && SettingOn(kRewardedSetting); }

void HouseAdProvider::Initialize() {
    if (!mInitialized) engine::Log::Info("HouseAdProvider: initialised (house ads only)");
    mInitialized = true;
}

HouseAdCard* HouseAdProvider::currentCard() const { return mCard.get(); }

// A finished card no longer counts, so its own callback can already open the next ad.
bool HouseAdProvider::Showing() const { return mCard && !mCard->finished(); }

bool HouseAdProvider::IsInterstitialAvailable() { return mInitialized && !Showing() && InterstitialsEnabled(); }

bool HouseAdProvider::IsRewardVideoAvailable() { return mInitialized && !Showing() && RewardedVideosEnabled(); }

void HouseAdProvider::ShowInterstitial(std::function<void()> onClosed) {
    // When no ad is available the callback is dropped uncalled, so ask IsInterstitialAvailable
    // first.
    if (!IsInterstitialAvailable()) return;
    mCard = HouseAdCard::Create(HouseAdCard::Kind::Interstitial, std::move(onClosed), nullptr);
}

void HouseAdProvider::ShowRewardVideo(std::function<void(bool completed)> onComplete) {
    if (!IsRewardVideoAvailable()) return;
    mCard = HouseAdCard::Create(HouseAdCard::Kind::RewardedVideo, nullptr, std::move(onComplete));
}

}  // namespace game
