#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

// One house ad on screen: a full-screen card over everything, kept across scene loads, running on
// unscaled time while the game's time stands still.
class HouseAdCard : public engine::Behaviour {
public:
    enum class Kind { Interstitial, RewardedVideo };

    static constexpr float kInterstitialCloseDelay = 2.0f;
    static constexpr float kRewardedVideoLength = 5.0f;
    static constexpr int kSortingOrder = 30000;

    // Creates the card object and starts the ad. `onClosed` is for an interstitial, `onComplete`
    // for a video; exactly one call follows.
    static HouseAdCard* Create(Kind kind, std::function<void()> onClosed,
                               std::function<void(bool completed)> onComplete);
    // A card on an active object, or null; cheap enough to ask every frame.
    static HouseAdCard* Shown();

    HouseAdCard();
    ~HouseAdCard() override;

    Kind kind() const { return mKind; }
    float elapsed() const { return mElapsed; }
    bool finished() const { return mFinished; }
    // The interstitial's close button is shown (always shown on a video).
    bool closeButtonShown() const;
    // Whole seconds left on the video's countdown.
    int countdown() const;

    // The close button: an interstitial closes once its button is shown; a video closed before
    // its end is not completed.
    void OnCloseBtn();

    void Update() override;
    void OnDestroy() override;

private:
    void Finish(bool completed);
    void BuildView();
    void UpdateView();

    engine::Ptr<engine::Button> mCloseBtn;
    engine::Ptr<engine::Text> mCountdownText;
    engine::Ptr<engine::Transform> mSpinIcon, mLaserIcon;

    Kind mKind = Kind::Interstitial;
    std::function<void()> mOnClosed;
    std::function<void(bool)> mOnComplete;
    float mElapsed = 0;
    float mSavedTimeScale = 1;
    bool mFinished = false;
};

}  // namespace game
