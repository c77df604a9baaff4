#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/KeyNavigation.h"

namespace engine {
class AudioClip;
class AudioSource;
class Collider;
class GameObject;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

// A clickable sprite outside the UI layer. A press darkens it (or shows the pressed sprite), a release
// over it calls the operation `onClickedMsg` on `handlerObj` (see ButtonMessages). The touch area is
// the object's collider, a box around the sprite unless the object brings its own.
class SpriteButton : public engine::Behaviour, public engine::INavigationTarget {
public:
    // The input lock of sprite buttons: only buttons whose hotControlState equals it fire.
    static inline int curHotControlState = 0;

    // Scene-editor values.
    engine::Ptr<engine::GameObject> handlerObj;
    std::string onClickedMsg;
    std::string msgParam;
    int hotControlState = 0;
    bool isDisabled = false;
    std::shared_ptr<engine::Sprite> normalSprite;
    std::shared_ptr<engine::Sprite> downSprite;
    float delayCreateCollider = 0;
    std::shared_ptr<engine::AudioClip> clickSnd;

    // Run-time state.
    bool bIsDown = false;
    engine::Color oldColor = engine::Color::White();

    void SetDisabled(bool disabled);
    engine::Collider* touchCollider() const { return mCollider.get(); }

    // Pointer handling. A press goes to the front-most button under the pointer (smallest z); that
    // button hears the release wherever it happens, and a release over it is a click.
    void OnTouchDown();
    void OnTouchUp();
    void OnTouchUpAsButton();

    // Keys and controllers reach it like a widget; pressing it is a tap.
    bool NavigationEnabled() const override;
    bool NavigationRect(engine::Vec2& centre, engine::Vec2& size) const override;
    void NavigationPress() override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CreateCollider();
    void CheckOnScreen();
    void OnVisibilityChanged(bool visible);
    void RestoreLook();
    static SpriteButton* ButtonAt(engine::Vec2 screenPoint);

    engine::Ptr<engine::SpriteRenderer> mRenderer;
    engine::Ptr<engine::Collider> mCollider;
    engine::Ptr<engine::AudioSource> mAudioSource;
    int mVisibilityListener = 0;
    bool mHeldByPointer = false;  // the pointer went down on this button and has not come up
};

}  // namespace game
