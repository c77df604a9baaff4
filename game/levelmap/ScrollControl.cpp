/*
 * Moves a content object along one axis from pointer input that starts inside a screen rectangle.
 * Update drives it and handles press, release, drag and glide in that order; drag and glide both
 * go through MoveBy, which applies the end limits and refreshes the children's visibility.
 * moveDeltaSpeed holds the speed without sign and moveDir its direction in position units, and a
 * drag leaves both for the glide. While bouncing is set, the content springs back to an end and
 * neither dragging nor braking applies.
 */
#include "game/levelmap/ScrollControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ui/H.h"

namespace game {

using engine::Input;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {

// Limits the distance covered per second in Glide; the stored speed may be higher and brakes from
// its real value.
constexpr float kMaxGlideSpeed = 20;
constexpr float kMinGlideBrake = 15;

bool WhollyOutside(const Rect& r, const Rect& area) {
    // The comparisons are strict, so a rectangle that merely touches the edge still counts as
    // inside.
    return r.x > area.x + area.w || r.y > area.y + area.h || r.x + r.w < area.x || r.y + r.h < area.y;
}

}  // namespace

void ScrollControl::Start() {
    ShowMask(false);
    // The scroller's own sprite only marks the touch area.
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetColor({1, 1, 1, 0});
    UpdateTouchRect();
    if (engine::GameObject* init = initTransform.get()) {
        Vec3 p = init->transform()->localPosition();
        initialPos = isVertical ? p.y : p.x;
    }
    // A finger movement moves the content by the same share of the screen on every resolution.
    if (const engine::Camera* cam = engine::Camera::main()) {
        int w = cam->pixelWidth(), h = cam->pixelHeight();
        // A drag over a tenth of the height gives 1.2 units at the default speed on both 800 and
        // 1600 pixels: 80 * 0.015 * 1 and 160 * 0.015 * 0.5.
        if (isVertical && h > 0) scrollRatioByScreen = 800.0f / static_cast<float>(h);
        if (!isVertical && w > 0) scrollRatioByScreen = 480.0f / static_cast<float>(w);
        if (h > 0) mTouchMaskActiveDistance = 2.0f * 1600.0f / static_cast<float>(h);
    }
}

void ScrollControl::UpdateTouchRect() {
    // When no rectangle can be found, the previous one stays in use.
    if (auto r = H::ScreenRectOf(gameObject())) touchRect = *r;
}

void ScrollControl::ResetPos() { SetAxisPos(initialPos); }

void ScrollControl::OnDisable() { Stop(); }

void ScrollControl::Stop() {
    bouncing = mouseDown = autoScrolling = false;
    ShowMask(false);
}

void ScrollControl::Update() {
    if (disabled) {
        Stop();
        return;
    }
    if (!mouseDown && Input::PointerDown()) {
        // Where the rectangle is now: a window that slid in has moved it since Start.
        UpdateTouchRect();
        if (touchRect.Contains(Input::PointerPosition())) Press(Input::PointerPosition());
    }
    // Release comes before Drag, so the frame in which the pointer goes up no longer drags but
    // already glides. Drag can also clear mouseDown itself, through MoveBy at the pull limit, and
    // Glide then takes over in the same frame.
    if (mouseDown && !Input::PointerHeld()) Release(true);
    if (mouseDown && !bouncing) Drag(Input::PointerPosition());
    if (autoScrolling && !mouseDown) Glide();
}

void ScrollControl::Press(Vec2 p) {
    mouseDown = true;
    autoScrolling = false;
    mouseOldPos = mouseDownPos = p;
    bouncing = false;
    moveDeltaSpeed = 0;
    moveDir = 0;
}

void ScrollControl::Release(bool glide) {
    mouseDown = false;
    if (glide) {
        autoScrolling = true;
        NoteSpeed();
    }
    BounceIfOutOfRange();
}

// The mean of the last frame's speed and the one before; a frame of no length leaves it as it was.
void ScrollControl::NoteSpeed() {
    float dt = engine::Time::DeltaTime();
    // A move of 0.3 in 0.02 seconds is 15 per second; averaged with an earlier 5 it gives 10. The
    // sign is dropped because moveDir carries it.
    if (dt > 0) moveDeltaSpeed = (std::fabs(deltaMove / dt) + moveDeltaSpeed) * 0.5f;
}

void ScrollControl::BounceIfOutOfRange() {
    // Lying exactly on an end counts as out of range too. The bounce then replaces the flick's
    // speed, and the next step back into the range is snapped to the end.
    float amount = ScrollAmount(AxisPos());
    if (amount >= maxScrollDistance)
        StartBounce(PosDir(-1));
    else if (amount <= 0)
        StartBounce(PosDir(+1));
}

void ScrollControl::StartBounce(int posDir) {
    bouncing = true;
    moveDeltaSpeed = bounceSpeed;
    moveDir = posDir;
}

void ScrollControl::Drag(Vec2 p) {
    // Both distances are measured from the press point, so the gesture is judged by its whole
    // travel and not by one frame.
    float along = isVertical ? p.y - mouseDownPos.y : p.x - mouseDownPos.x;
    float across = isVertical ? p.x - mouseDownPos.x : p.y - mouseDownPos.y;
    if (std::fabs(along) > mTouchMaskActiveDistance) ShowMask(true);
    deltaMove = 0;
    if (std::fabs(along) > std::fabs(across)) {
        float step = isVertical ? p.y - mouseOldPos.y : p.x - mouseOldPos.x;
        deltaMove = step * scrollSpeedRadio * scrollRatioByScreen;
        MoveBy(deltaMove);
    } else if (!isVertical && std::fabs(across) > 1) {
        // A mostly vertical gesture belongs to whatever scrolls the other way.
        Release(false);
    }
    // Advances even when nothing was moved, so a gesture that returns to the axis does not make
    // the content jump.
    mouseOldPos = p;
    // MoveBy may just have started a bounce, whose speed and direction must not be overwritten by
    // the drag's.
    if (!bouncing && deltaMove != 0) {
        NoteSpeed();
        moveDir = deltaMove > 0 ? 1 : -1;
    }
}

void ScrollControl::Glide() {
    float dt = engine::Time::DeltaTime();
    // The brake is three times the speed but at least 15: at 10 it takes off 30 per second, and
    // below 5 the fixed part takes over, so the glide really reaches zero. A bounce keeps its
    // constant speed.
    if (!bouncing) moveDeltaSpeed = std::max(0.0f, moveDeltaSpeed - std::max(kMinGlideBrake, 3 * moveDeltaSpeed) * dt);
    if (moveDeltaSpeed != 0) {
        deltaMove = std::min(kMaxGlideSpeed, moveDeltaSpeed) * dt * static_cast<float>(moveDir);
    } else {
        autoScrolling = false;
        deltaMove = 0;
        ShowMask(false);
    }
    MoveBy(deltaMove);
}

void ScrollControl::MoveBy(float delta) {
    if (disabled) return;
    float pos = AxisPos() + delta;
    float amount = ScrollAmount(pos);
    float sign = isVertical ? 1.0f : -1.0f;
    if (bouncing) {
        // Converts to scroll amount, which on the horizontal axis grows as x falls. A bounce that
        // raises the amount stops at 0, one that lowers it stops at maxScrollDistance.
        int amountDir = isVertical ? moveDir : -moveDir;
        float stopAt = amountDir > 0 ? 0.0f : maxScrollDistance;
        if ((amountDir > 0 && amount >= stopAt) || (amountDir < 0 && amount <= stopAt)) {
            // Puts the content exactly on the end, whatever the last step overshot. The zero speed
            // makes the next Glide finish and hide the mask.
            pos = initialPos + sign * stopAt;
            moveDeltaSpeed = 0;
            bouncing = false;
        }
    } else if (amount >= maxScrollDistance + bounceMaxDist || amount <= -bounceMaxDist) {
        // With a range of 10 and a pull limit of 1, an amount of 11.4 is set back to 11. The drag
        // ends there even if the finger is still down, and only a new press starts another.
        bool pastEnd = amount > 0;
        pos = initialPos + sign * (pastEnd ? maxScrollDistance + bounceMaxDist : -bounceMaxDist);
        mouseDown = false;
        autoScrolling = true;
        StartBounce(PosDir(pastEnd ? -1 : +1));
    }
    SetAxisPos(pos);
    UpdateChildVisibility();
}

float ScrollControl::AxisPos() const {
    const engine::GameObject* content = scrollObj.get();
    // Without content the position reads as the start, which makes the scroll amount 0.
    if (!content) return initialPos;
    Vec3 p = content->transform()->localPosition();
    return isVertical ? p.y : p.x;
}

void ScrollControl::SetAxisPos(float pos) {
    engine::GameObject* content = scrollObj.get();
    if (!content) return;
    Vec3 p = content->transform()->localPosition();
    (isVertical ? p.y : p.x) = pos;
    content->transform()->SetLocalPosition(p);
}

void ScrollControl::ShowMask(bool show) {
    if (engine::GameObject* mask = touchAreaMask.get()) mask->SetActive(show);
}

void ScrollControl::UpdateChildVisibility() {
    engine::GameObject* content = scrollObj.get();
    if (!autoUpdateChildObjVisibility || !content) return;
    engine::Transform* t = content->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        if (child->tag() == kNoVisibilityTag) continue;
        std::optional<Rect> r = H::ScreenRectOf(child);
        if (!r) continue;
        // touchRect is not measured here: it dates from Start, the last pointer press or a direct
        // UpdateTouchRect call.
        bool outside = WhollyOutside(*r, touchRect);
        if (child->activeSelf() && outside)
            child->SetActive(false);
        else if (!child->activeSelf() && !outside)
            child->SetActive(true);
    }
}

}  // namespace game
