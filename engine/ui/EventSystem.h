#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// Turns the pointer (the left mouse button or the first touch, from Input) into UI events, once a
// frame in the input phase, after Input has taken the frame's events and before any Update:
// enter/exit on hover, down on press, up on release, click when the press and the release land on the
// same handler, potential-drag/begin/drag/end once the pointer moves past the drag threshold, scroll
// from the mouse wheel, and selection (a press selects its Selectable; a press elsewhere deselects).
// Hits are found by RaycastAll: canvases topmost first (overlays by descending sortingOrder, then the
// world canvases nearest first), inside a canvas the element drawn last first; only enabled graphics
// with raycastTarget on, on active objects, outside CanvasGroups that stop raycasts, inside their
// masks and past their own tests (image alpha threshold) are hit.
// One event system is current: the first one enabled.
class EventSystem : public Behaviour {
public:
    static constexpr float kDefaultDragThreshold = 10;

    ~EventSystem() override;

    // The enabled event system, or null.
    static EventSystem* current();

    float pixelDragThreshold() const { return mDragThreshold; }
    void SetPixelDragThreshold(float px) { mDragThreshold = px < 0 ? 0 : px; }

    GameObject* currentSelectedGameObject() const { return mSelected.get(); }
    // Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(GameObject* go);

    // Every UI element under a screen point, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
    // The same into `out`, reusing its storage.
    static void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out);
    // Whether the current pointer position (mouse, or the first touch) is over any UI element.
    // False when there is no event system.
    static bool IsPointerOverGameObject();

    // The pointer data of the current press and hover (for tests and tools).
    const PointerEventData& pointerData() const { return mData; }

    // One frame of pointer processing; the UI's input hook calls it.
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ProcessPress(const RaycastResult& hit);
    void ProcessRelease(const RaycastResult& hit);
    void ProcessDrag();
    void ProcessHover(GameObject* hovered);
    void ReleaseAll();
    // The topmost hit at a screen point; the last answer stands while the point and the scene
    // (World::SceneVersion) stay the same, unless `fresh` asks for a new cast.
    const RaycastResult& TopHitAt(Vec2 screenPoint, bool fresh);

    PointerEventData mData;
    std::vector<RaycastResult> mHits;  // storage kept between casts
    RaycastResult mTopHit;
    Vec2 mHitPoint;
    uint64_t mHitVersion = 0;
    bool mHitKnown = false;
    uint64_t mHoverVersion = 0;
    bool mHoverKnown = false;
    Ptr<GameObject> mSelected;
    std::vector<Ptr<GameObject>> mHovered;  // objects that received enter, innermost first
    Vec2 mLastPosition;
    bool mHasLastPosition = false;
    bool mPressed = false;
    bool mPressFromTouch = false;
    bool mInProcess = false;
    float mDragThreshold = kDefaultDragThreshold;
};

}  // namespace engine
