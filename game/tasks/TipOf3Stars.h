#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

// The overlay that, at most twice in the player's life and once per life of the overlay, invites a
// player who reached the centre with one or two stars to go on for the third; play goes on when it
// is closed. It cannot be closed during its first two seconds.
class TipOf3Stars : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    static constexpr float EnableClickDelay = 2.0f;
    static constexpr int kMaxShowCount = 2;
    static constexpr float kMaskAlpha = 0.5f;
    static constexpr float kMaskFadeSpeed = 0.5f;  // alpha per second
    static constexpr const char* kShowCountKey = "TipOf3StarsShowCount";

    static inline TipOf3Stars* mInstance = nullptr;

    // Scene-editor fields: the overlay, its darkening mask and the "tap to continue" hint.
    engine::Ptr<engine::GameObject> mUIObject;
    engine::Ptr<engine::Image> mBlackMask;
    engine::Ptr<engine::GameObject> mTapToContinue;

    Action mCloseAction;
    float mElapsedTime = 0;
    bool mShowed = false;

    // Not yet shown by this overlay and shown fewer than twice over all runs; false without one.
    static bool ShouldShow();
    // Shows the overlay; closeAction runs when the player closes it.
    static void Show(Action closeAction);
    // The overlay's close control.
    void OnCloseBtn();
    bool IsShown() const;

    // The tip with its overlay (hidden) under `parent`: a camera canvas just behind the screen
    // curtain whose full-screen mask is the close control.
    static TipOf3Stars* Create(engine::Transform* parent = nullptr);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace game
