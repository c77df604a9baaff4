#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace engine {

class Canvas;
class Graphic;

// One UI element under a screen point.
struct RaycastResult {
    Ptr<GameObject> gameObject;
    Ptr<Graphic> graphic;
    Ptr<Canvas> canvas;
    Ptr<Camera> eventCamera;  // null for overlay canvases
    Vec3 worldPosition;
    bool isValid() const { return gameObject != nullptr; }
};

// The pointer as the event system hands it to UI elements. Positions are screen pixels (origin
// bottom-left).
struct PointerEventData {
    Vec2 position;
    Vec2 delta;          // movement since the previous frame
    Vec2 pressPosition;  // where the press began
    Ptr<GameObject> pointerEnter;     // hovered handler object
    Ptr<GameObject> pointerPress;     // the object that took the press (down or click handler)
    Ptr<GameObject> rawPointerPress;  // what the press hit
    Ptr<GameObject> pointerDrag;      // the object that takes drags of this press
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    bool dragging = false;
    // A drag starts only past the event system's drag threshold; a handler may switch that off
    // when the potential drag begins (sliders follow at once).
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;

    Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera.get(); }
    Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera.get(); }
};

// Components implement these to receive pointer and selection events from the EventSystem. Events go
// to the hit object or the nearest ancestor that has a handler of that kind.
class IPointerEnterHandler {
public:
    virtual void OnPointerEnter(PointerEventData& data) = 0;
protected:
    ~IPointerEnterHandler() = default;
};
class IPointerExitHandler {
public:
    virtual void OnPointerExit(PointerEventData& data) = 0;
protected:
    ~IPointerExitHandler() = default;
};
class IPointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& data) = 0;
protected:
    ~IPointerDownHandler() = default;
};
class IPointerUpHandler {
public:
    virtual void OnPointerUp(PointerEventData& data) = 0;
protected:
    ~IPointerUpHandler() = default;
};
// Down and up on the same handler object.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(PointerEventData& data) = 0;
protected:
    ~IPointerClickHandler() = default;
};
class IInitializePotentialDragHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
protected:
    ~IInitializePotentialDragHandler() = default;
};
class IBeginDragHandler {
public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;
protected:
    ~IBeginDragHandler() = default;
};
class IDragHandler {
public:
    virtual void OnDrag(PointerEventData& data) = 0;
protected:
    ~IDragHandler() = default;
};
class IEndDragHandler {
public:
    virtual void OnEndDrag(PointerEventData& data) = 0;
protected:
    ~IEndDragHandler() = default;
};
class IScrollHandler {
public:
    virtual void OnScroll(Vec2 scrollDelta) = 0;
protected:
    ~IScrollHandler() = default;
};
class ISelectHandler {
public:
    virtual void OnSelect() = 0;
protected:
    ~ISelectHandler() = default;
};
class IDeselectHandler {
public:
    virtual void OnDeselect() = 0;
protected:
    ~IDeselectHandler() = default;
};
// Called every frame on the selected object (text fields read the keyboard here).
class IUpdateSelectedHandler {
public:
    virtual void OnUpdateSelected() = 0;
protected:
    ~IUpdateSelectedHandler() = default;
};

}  // namespace engine
