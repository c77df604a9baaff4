#include "game/services/HouseAdCard.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

HouseAdCard* HouseAdCard::Create(Kind kind, std::function<void()> onClosed,
                                 std::function<void(bool completed)> onComplete) {
    engine::GameObject* go = engine::GameObject::Create(kind == Kind::Interstitial ? "HouseAd_Interstitial"
                                                                                   : "HouseAd_RewardedVideo");
    engine::Object::DontDestroyOnLoad(go);
    auto* card = go->AddComponent<HouseAdCard>();
    card->mKind = kind;
    card->mOnClosed = std::move(onClosed);
    card->mOnComplete = std::move(onComplete);
    // The game stands still behind the ad, as it does behind a phone's ad screen.
    card->mSavedTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    card->BuildView();
    return card;
}

bool HouseAdCard::closeButtonShown() const {
    return mKind == Kind::RewardedVideo || mElapsed >= kInterstitialCloseDelay;
}

int HouseAdCard::countdown() const {
    float left = kRewardedVideoLength - mElapsed;
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

void HouseAdCard::Update() {
    if (mFinished) return;
    mElapsed += engine::Time::UnscaledDeltaTime();
    if (mKind == Kind::RewardedVideo) {
        if (mElapsed >= kRewardedVideoLength) return Finish(true);
    } else if (closeButtonShown() && engine::Engine::IsHeadless()) {
        return Finish(true);
    }
    UpdateView();
}

void HouseAdCard::OnCloseBtn() {
    if (mFinished || !closeButtonShown()) return;
    Finish(mKind == Kind::Interstitial || mElapsed >= kRewardedVideoLength);
}

void HouseAdCard::Finish(bool completed) {
    if (mFinished) return;
    mFinished = true;
    engine::Time::SetTimeScale(mSavedTimeScale);
    engine::Object::Destroy(gameObject());
    // Moved out first: the callback may start the next ad.
    auto onClosed = std::move(mOnClosed);
    auto onComplete = std::move(mOnComplete);
    if (mKind == Kind::Interstitial) {
        if (onClosed) onClosed();
    } else if (onComplete) {
        onComplete(completed);
    }
}

void HouseAdCard::OnDestroy() {
    // Gone without finishing (the run is ending): give the game its time back, report nothing.
    if (!mFinished) engine::Time::SetTimeScale(mSavedTimeScale);
    mFinished = true;
}

void HouseAdCard::BuildView() {}

void HouseAdCard::UpdateView() {}

}  // namespace game
