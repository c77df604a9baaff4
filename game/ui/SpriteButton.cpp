/*
 * Makes sprites in the world clickable by looking for colliders under the pointer. Start finds the
 * renderer and schedules the touch collider and a later on-screen check; after that, the collider
 * follows the sprite's visibility. Update turns pointer events into touch calls that share
 * bIsDown, and without it a release does nothing. A click must then pass the hotControlState lock
 * and find an active handler before its message is sent. Key navigation joins the same path
 * through NavigationPress.
 */
#include "game/ui/SpriteButton.h"

#include <cmath>


#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/SoundCtrl.h"
#include "game/ui/ButtonMessages.h"
#include "game/ui/H.h"

namespace game {

using engine::Color;

namespace {

constexpr float kOnScreenCheckDelay = 0.2f;
constexpr float kPressDarken = 0.15f;

}  // namespace

void SpriteButton::Start() {
    Invoke("CreateCollider", [this] { CreateCollider(); }, delayCreateCollider);

    bool known = static_cast<bool>(mRenderer);
    if (!known) mRenderer = GetComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* r = mRenderer.get()) {
        // A button disabled before it started already holds its own colour.
        if (!known) oldColor = r->color();
        if (isDisabled) r->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
        mVisibilityListener = r->AddVisibilityListener([this](bool visible) { OnVisibilityChanged(visible); });
    } else {
        engine::Log::Error("SpriteButton should be with a SpriteRenderer Component");
    }

    if (clickSnd) {
        auto* src = gameObject()->AddComponent<engine::AudioSource>();
        src->SetPlayOnAwake(false);
        src->SetLoop(false);
        src->SetClip(clickSnd);
        mAudioSource = src;
        gameObject()->AddComponent<SoundCtrl>()->mSoundType = ESoundType::EST_Sound;
    }

    // If delayCreateCollider is longer than this delay, the check finds no collider and does
    // nothing, which leaves the switching to the visibility listener.
    Invoke("CheckOnScreen", [this] { CheckOnScreen(); }, kOnScreenCheckDelay);
}

void SpriteButton::OnDestroy() {
    // A listener id of 0 means that none was registered.
    if (engine::SpriteRenderer* r = mRenderer.get(); r && mVisibilityListener) r->RemoveVisibilityListener(mVisibilityListener);
    mVisibilityListener = 0;
}

void SpriteButton::CreateCollider() {
    // A collider the object already has is used unchanged; its shape and trigger setting are not
    // touched.
    engine::Collider* collider = GetComponent<engine::Collider>();
    if (!collider) {
        auto* box = gameObject()->AddComponent<engine::BoxCollider>();
        // A touch area only: it must not push or stop anything in the physics world.
        box->SetIsTrigger(true);
        engine::SpriteRenderer* r = mRenderer.get();
        if (r && r->sprite()) {
            engine::Rect local = r->sprite()->localRect();
            box->SetSize({local.w, local.h});
            // The offset is the centre of the sprite's rectangle, so the box fits whatever the
            // pivot: x = 0 and w = 2 give 1, while x = -1 and w = 2 give 0.
            box->SetOffset({local.x + local.w * 0.5f, local.y + local.h * 0.5f});
        }
        collider = box;
    }
    mCollider = collider;
}

void SpriteButton::CheckOnScreen() {
    engine::Collider* collider = mCollider.get();
    engine::SpriteRenderer* r = mRenderer.get();
    engine::Camera* cam = engine::Camera::main();
    if (!collider || !r || !cam) return;
    engine::Bounds b = r->bounds();
    engine::Vec3 smax = cam->WorldToScreenPoint(b.max());
    engine::Vec3 smin = cam->WorldToScreenPoint(b.min());
    // Off means wholly past one edge; a sprite that is partly on screen stays touchable.
    bool off = smax.x < 0 || smax.y < 0 || smin.x > static_cast<float>(cam->pixelWidth()) ||
               smin.y > static_cast<float>(cam->pixelHeight());
    collider->SetEnabled(!off);
}

void SpriteButton::OnVisibilityChanged(bool visible) {
    // Before the collider exists there is nothing to switch.
    if (engine::Collider* collider = mCollider.get()) collider->SetEnabled(visible);
}

// Finds the front-most active button at a screen point, or null. It does not look at isDisabled,
// so a disabled button still covers the ones behind it.
SpriteButton* SpriteButton::ButtonAt(engine::Vec2 screenPoint) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return nullptr;
    engine::Vec3 world = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    SpriteButton* best = nullptr;
    for (engine::Collider* c : engine::Physics::OverlapCircleAll({world.x, world.y}, 0.0f, engine::Physics::kAllLayers)) {
        SpriteButton* b = c->GetComponent<SpriteButton>();
        if (!b || !b->isActiveAndEnabled()) continue;
        // The smaller z wins; on equal z the first collider found is kept.
        if (!best || b->transform()->position().z < best->transform()->position().z) best = b;
    }
    return best;
}

void SpriteButton::Update() {
    if (engine::Input::PointerDown() && ButtonAt(engine::Input::PointerPosition()) == this) {
        // Set even when OnTouchDown turns the press down, for instance under a UI element; bIsDown
        // then stays false and the release has no effect.
        mHeldByPointer = true;
        OnTouchDown();
    }
    if (engine::Input::PointerUp() && mHeldByPointer) {
        mHeldByPointer = false;
        // The click must come before OnTouchUp, which clears bIsDown and would make the click
        // ignore the release. After a click, OnTouchUp finds bIsDown already false and returns.
        if (ButtonAt(engine::Input::PointerPosition()) == this) OnTouchUpAsButton();
        OnTouchUp();
    }
}

void SpriteButton::OnTouchDown() {
    if (H::IsPointerOverUIObject() || bIsDown || isDisabled) return;
    bIsDown = true;
    engine::SpriteRenderer* r = mRenderer.get();
    if (!r) return;
    // With no pressed sprite, each colour channel drops by 0.15 and alpha stays: white becomes
    // 0.85 grey. RestoreLook undoes it from oldColor.
    if (downSprite)
        r->SetSprite(downSprite);
    else
        r->SetColor({oldColor.r - kPressDarken, oldColor.g - kPressDarken, oldColor.b - kPressDarken, oldColor.a});
}

void SpriteButton::RestoreLook() {
    engine::SpriteRenderer* r = mRenderer.get();
    if (!r) return;
    if (normalSprite)
        r->SetSprite(normalSprite);
    else
        r->SetColor(oldColor);
}

void SpriteButton::OnTouchUp() {
    if (!bIsDown) return;
    RestoreLook();
    // The press is over wherever it ended; a stale "down" would block the next press.
    bIsDown = false;
}

void SpriteButton::OnTouchUpAsButton() {
    if (!bIsDown) return;
    bIsDown = false;
    RestoreLook();
    // The lock is read at release, not at press, so a locked button still shows the press but does
    // not fire.
    if (hotControlState != curHotControlState) return;
    engine::GameObject* handler = handlerObj.get();
    if (!handler || !handler->activeInHierarchy()) return;
    // The sound plays only once the lock and the handler have let the click through, but it does
    // not need a message to send.
    if (engine::AudioSource* src = mAudioSource.get()) src->Play();
    if (!onClickedMsg.empty()) ButtonMessages::Send(handler, onClickedMsg, msgParam);
}

bool SpriteButton::NavigationEnabled() const {
    return !isDisabled && hotControlState == curHotControlState && mRenderer && mRenderer->enabled();
}

// Projects two opposite corners of the sprite's bounds to the screen to get its centre and size in
// pixels. Without a renderer or a main camera it returns false and leaves both outputs as they
// were.
bool SpriteButton::NavigationRect(engine::Vec2& centre, engine::Vec2& size) const {
    const engine::SpriteRenderer* r = mRenderer.get();
    const engine::Camera* cam = engine::Camera::main();
    if (!r || !cam) return false;
    const engine::Bounds b = r->bounds();
    const engine::Vec3 lo = cam->WorldToScreenPoint(b.center - b.extents), hi = cam->WorldToScreenPoint(b.center + b.extents);
    centre = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    // The absolute value keeps the size positive whichever corner ends up further along an axis.
    size = {std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
    return true;
}

void SpriteButton::NavigationPress() {
    if (!NavigationEnabled()) return;
    // OnTouchUpAsButton ignores a release without a press, so the press is set by hand. This skips
    // the pressed look and the test for a UI element under the pointer.
    bIsDown = true;
    OnTouchUpAsButton();
}

void SpriteButton::SetDisabled(bool disabled) {
    // Can run before Start, so it fetches the renderer itself and saves the colour before the grey
    // replaces it. Start sees the renderer already set and does not take the grey for the original
    // colour.
    if (!mRenderer) {
        mRenderer = GetComponent<engine::SpriteRenderer>();
        if (engine::SpriteRenderer* r = mRenderer.get()) oldColor = r->color();
    }
    isDisabled = disabled;
    engine::SpriteRenderer* r = mRenderer.get();
    if (!r) return;
    r->SetColor(disabled ? Color{0.4f, 0.4f, 0.4f, 1.0f} : oldColor);
}

}  // namespace game
