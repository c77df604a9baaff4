/*
 * Connects the game to the ad service: Full and Video check availability, then pass callbacks that
 * lead back to InterstitialClosed and CompleteMethod. The first instance to wake claims Ins and
 * sets the service up; later ones destroy themselves.
 */
#include "game/services/AdsManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/flow/EventMgr.h"
#include "game/items/ItemMgr.h"
#include "game/services/AdMediation.h"
#include "game/services/UmengMgr.h"

namespace game {

void AdsManager::Awake() {
    if (Ins && Ins != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Ins = this;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void AdsManager::OnEnable() {
    // A duplicate is on its way out; the service is already set up by the first.
    if (Ins != this) return;
    IAdMediation& service = AdMediation::Instance();
    // Consent is set before Initialize, so the service starts up already knowing it.
    service.SetUserConsent(false);
    service.Initialize();
}

void AdsManager::OnDestroy() {
    if (Ins == this) Ins = nullptr;
}

void AdsManager::Full() {
    IAdMediation& service = AdMediation::Instance();
    if (!service.IsInterstitialAvailable()) return;
    // The ad can outlast this object, so the callback holds a checked pointer instead of a bare
    // this.
    engine::Ptr<AdsManager> self(this);
    service.ShowInterstitial([self] {
        if (self) self->InterstitialClosed();
    });
}

void AdsManager::Video() {
    IAdMediation& service = AdMediation::Instance();
    if (!service.IsRewardVideoAvailable()) return;
    engine::Ptr<AdsManager> self(this);
    // The service promises one call; the flag keeps a faulty one from granting twice.
    auto granted = std::make_shared<bool>(false);
    service.ShowRewardVideo([self, granted](bool completed) {
        if (*granted || !self) return;
        *granted = true;
        self->CompleteMethod(completed);
    });
}

// Sets normal speed outright, whatever the time scale was before the ad.
void AdsManager::InterstitialClosed() { engine::Time::SetTimeScale(1); }

void AdsManager::CompleteMethod(bool completed) {
    if (!completed) return;
    // Without an ItemMgr no items are added, yet the event and the analytics still go out.
    if (ItemMgr::mInstance) {
        ItemMgr::mInstance->AddItem(ItemMgr::SpinItemID, 1);
        ItemMgr::mInstance->AddItem(ItemMgr::LaserItemID, 1);
    }
    EventMgr::FireEvent("IapSuccess", std::string());
    UmengMgr::Bonus(ItemMgr::GetItemNameForAnalyze(ItemMgr::SpinItemID), 1, 0, 2);
    UmengMgr::Bonus(ItemMgr::GetItemNameForAnalyze(ItemMgr::LaserItemID), 1, 0, 2);
}

engine::Routine AdsManager::WaitShowBanner() {
    // The service is looked up at each check and again for the show, so one installed during the
    // wait is picked up.
    co_await engine::Wait::Until([] { return AdMediation::Instance().IsBannerAvailable(); });
    AdMediation::Instance().ShowBanner(EBannerPosition::Bottom, EBannerType::SmartBanner);
}

}  // namespace game
