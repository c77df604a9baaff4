#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

// Turns a rectangle of the screen into a one-axis touch scroller for a content object: the content
// follows the pointer, glides on after release, may be pulled a little past its ends and springs back,
// and its children are switched off while they lie outside the rectangle. The rectangle is the
// object's UI rect, or the screen box of its sprite. Configured by the scene; no game code calls it.
class ScrollControl : public engine::Behaviour {
public:
    // Tag of content children whose active state the scroller leaves alone.
    static constexpr const char* kNoVisibilityTag = "NoDynamicUpdateVisibility";

    engine::Ptr<engine::GameObject> scrollObj;
    bool isVertical = true;
    // Vertical: local y in [start, start + max] (content moves up); horizontal: x in [start − max, start].
    float maxScrollDistance = 0;
    float scrollSpeedRadio = 0.015f;  // pointer pixels → local units
    bool disabled = false;
    engine::Ptr<engine::GameObject> initTransform;  // its local position on the axis is the start
    engine::Ptr<engine::GameObject> touchAreaMask;  // shown during a drag, keeps taps off the content
    bool autoUpdateChildObjVisibility = true;

    // Run-time state.
    engine::Rect touchRect;
    bool mouseDown = false;
    bool autoScrolling = false;
    bool bouncing = false;
    engine::Vec2 mouseOldPos;
    engine::Vec2 mouseDownPos;
    float deltaMove = 0;
    float initialPos = 0;
    float scrollRatioByScreen = 2;
    float mTouchMaskActiveDistance = 2;
    float moveDeltaSpeed = 0;
    int moveDir = 0;
    float bounceSpeed = 2;
    float bounceMaxDist = 1;

    void ResetPos();
    void UpdateTouchRect();

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // The content's position along the axis, and how far into the range it lies (0 at the start,
    // maxScrollDistance at the end, whatever the axis).
    float AxisPos() const;
    void SetAxisPos(float pos);
    float ScrollAmount(float pos) const { return (isVertical ? 1.0f : -1.0f) * (pos - initialPos); }
    // Direction (in position units) that moves the scroll amount by `amountDir`.
    int PosDir(int amountDir) const { return isVertical ? amountDir : -amountDir; }

    void Press(engine::Vec2 p);
    void Release(bool glide);
    void Drag(engine::Vec2 p);
    void Glide();
    void MoveBy(float delta);
    void StartBounce(int posDir);
    void BounceIfOutOfRange();
    void NoteSpeed();
    void ShowMask(bool show);
    void UpdateChildVisibility();
    void Stop();
};

}  // namespace game
