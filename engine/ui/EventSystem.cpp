/*
 * Turns the pointer state of each frame into events for UI components. Process casts the pointer
 * into the canvases, then runs press, drag, release, hover, scroll and selected-object updates in
 * that order, sharing one PointerEventData that carries the pressed and dragged objects between
 * frames. An event goes to the hit object or its nearest ancestor with a matching handler, except
 * hover, which reaches the whole chain of ancestors. Handlers may destroy objects, even the event
 * system, so objects are held in Ptr handles and read again after calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// A function-local static is built on first use, so systems can register whatever the order of
// static initialisation.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// A component receives events while its object is active and, for a behaviour, while it is enabled.
bool Receives(Component* c) {
    if (!c->IsAlive() || !c->gameObject() || !c->gameObject()->activeInHierarchy()) return false;
    auto* b = dynamic_cast<Behaviour*>(c);
    return !b || b->enabled();
}

template <typename H>
bool HasHandler(GameObject* go) {
    // Only a handler that can receive events now counts. An object whose handler is disabled is
    // passed over, and GetEventHandler goes on to its parent.
    for (auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && Receives(c.get())) return true;
    return false;
}

// The object itself or its nearest ancestor with a handler of this kind.
template <typename H>
GameObject* GetEventHandler(GameObject* go) {
    // Lets a hit on a child act on the control around it: a press on a label inside a button
    // climbs to the button.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (HasHandler<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls every handler of this kind on the object; handlers may change the scene while it runs.
template <typename H, typename F>
bool Execute(GameObject* go, F&& call) {
    if (!go || !go->IsAlive()) return false;
    // The targets are collected before the first call, because a handler that adds or removes
    // components would disturb a loop over the live list. Each one is checked again just before
    // its turn, so a component destroyed or disabled by an earlier handler is skipped.
    std::vector<Ptr<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (auto& p : targets) {
        Component* c = p.get();
        if (!c || !Receives(c)) continue;
        H* h = dynamic_cast<H*>(c);
        any = true;
        World::Guard("UIEventHandler", [&] { call(*h); });
    }
    return any;
}

template <typename H, typename F>
GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
    // Only the nearest object with a handler gets the event; it doesn't travel further up. The
    // result tells the caller which object took it, or null if none did.
    GameObject* handler = GetEventHandler<H>(go);
    if (handler) Execute<H>(handler, std::forward<F>(call));
    return handler;
}

constexpr double kMultiClickSeconds = 0.3;

}  // namespace

EventSystem::~EventSystem() { std::erase(Systems(), this); }

EventSystem* EventSystem::current() {
    // With several systems enabled, the one that was enabled first wins. Disabling a system
    // removes it, so on enabling it again it goes to the end of the queue.
    for (EventSystem* es : Systems())
        if (es->IsAlive() && es->isActiveAndEnabled()) return es;
    return nullptr;
}

void EventSystem::OnEnable() {
    if (std::find(Systems().begin(), Systems().end(), this) == Systems().end()) Systems().push_back(this);
    UISystem::EnsureInstalled();
    // Forgets the old pointer position, so the first frame reports no movement instead of a jump
    // from where the pointer was before.
    mHasLastPosition = false;
}

void EventSystem::OnDisable() {
    ReleaseAll();
    std::erase(Systems(), this);
}

// Ends whatever is under way: the pressed object gets its up event without a click, hovered
// objects get an exit and the selection is dropped. mData is reset last because the handlers
// before it still receive it.
void EventSystem::ReleaseAll() {
    if (mPressed)
        if (GameObject* p = mData.pointerPress.get())
            Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(mData); });
    mPressed = false;
    ProcessHover(nullptr);
    SetSelectedGameObject(nullptr);
    mData = PointerEventData{};
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // One flag for all event systems. A handler of OnSelect or OnDeselect that changes the
    // selection again is refused with a warning, which prevents endless recursion.
    static bool selecting = false;
    if (selecting) {
        Log::Warning("EventSystem:Selection changed while a selection change was running; ignored");
        return;
    }
    if (go == mSelected.get()) return;
    selecting = true;
    GameObject* old = mSelected.get();
    // Stored before the handlers run, so OnDeselect already sees the new selection.
    mSelected.Reset(go);
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
    selecting = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) {
    std::vector<RaycastResult> out;
    RaycastAll(screenPoint, out);
    return out;
}

void EventSystem::RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) {
    Canvas::RefreshIfScreenChanged();
    out.clear();
    static std::vector<Canvas*> canvases;  // storage kept between frames
    // Canvases are cast topmost first and their hits appended in that order, so hits on a higher
    // canvas come before those on a lower one. TopHitAt relies on this when it takes the first
    // entry.
    Canvas::TopmostFirst(canvases);
    for (size_t i = 0; i < canvases.size(); ++i) UISystem::RaycastCanvas(*canvases[i], screenPoint, out);
}

bool EventSystem::IsPointerOverGameObject() {
    EventSystem* es = current();
    // Shares the cached hit with Process, so asking several times in a frame with an unchanged
    // scene costs one cast. The answer is false when no system is active.
    return es && es->TopHitAt(Input::PointerPosition(), false).isValid();
}

// Casts again only if forced, on first use, or when the point or the scene version differs from
// the last cast. The reference returned is to a member that the next cast overwrites, so keep a
// copy if handlers may run in between.
const RaycastResult& EventSystem::TopHitAt(Vec2 screenPoint, bool fresh) {
    Canvas::RefreshIfScreenChanged();
    if (fresh || !mHitKnown || screenPoint != mHitPoint || World::SceneVersion() != mHitVersion) {
        RaycastAll(screenPoint, mHits);
        mTopHit = mHits.empty() ? RaycastResult{} : mHits.front();
        mHits.clear();
        mHitPoint = screenPoint;
        // Read after the cast, so a version step made during the cast itself doesn't make the
        // result stale at once.
        mHitVersion = World::SceneVersion();
        mHitKnown = true;
    }
    return mTopHit;
}

void EventSystem::Process() {
    // A handler that leads back into Process would otherwise handle the same press or release
    // twice.
    if (mInProcess) return;
    mInProcess = true;
    // Becomes null if a handler destroys this system. Every later step tests it before touching a
    // member, including the final reset of mInProcess.
    Ptr<EventSystem> self(this);

    Vec2 pos = Input::PointerPosition();
    bool down = Input::PointerDown(), up = Input::PointerUp(), held = Input::PointerHeld();
    bool touch = Input::touchCount() > 0;
    mData.delta = mHasLastPosition ? pos - mLastPosition : Vec2{};
    mLastPosition = pos;
    mHasLastPosition = true;
    mData.position = pos;

    Vec2 wheel = Input::mouseScrollDelta();
    // A press, a release or a turn of the wheel always casts afresh; a still pointer over a still UI
    // keeps what it hit.
    const RaycastResult top = TopHitAt(pos, down || up || wheel.x != 0 || wheel.y != 0);
    mData.pointerCurrentRaycast = top;

    // Hover is updated before the press, so an object gets its enter event before its down event,
    // which matters for a finger that lands without hovering first. A press and a release in the
    // same frame are both handled, with no drag step between them.
    if (down) {
        mPressFromTouch = touch;
        ProcessHover(top.gameObject.get());
        ProcessPress(top);
    }
    if (self && mPressed && held && !up) ProcessDrag();
    if (self && up && mPressed) ProcessRelease(top);
    if (self) {
        // A mouse hovers at all times, a finger only while its press lasts. mPressFromTouch marks
        // that the last press came from a finger, so the hover is cleared once after it lifts.
        if (!mPressed && mPressFromTouch && !touch) {
            ProcessHover(nullptr);  // a lifted finger hovers nothing
            mPressFromTouch = false;
        } else if (!touch || mPressed) {
            ProcessHover(top.gameObject.get());
        }
    }

    // The wheel goes to the nearest scroll handler above the hit, so turning it over a row of an
    // open drop-down list reaches the scroller on the list.
    if (self && (wheel.x != 0 || wheel.y != 0))
        if (GameObject* h = GetEventHandler<IScrollHandler>(top.gameObject.get()))
            Execute<IScrollHandler>(h, [&](IScrollHandler& s) { s.OnScroll(wheel); });

    if (self)
        if (GameObject* sel = mSelected.get())
            Execute<IUpdateSelectedHandler>(sel, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });

    if (self) mInProcess = false;
}

void EventSystem::ProcessPress(const RaycastResult& hit) {
    GameObject* go = hit.gameObject.get();
    mPressed = true;
    mData.eligibleForClick = true;
    mData.dragging = false;
    // Set again at each press and before any handler runs, so a handler that turns the threshold
    // off does so for this press only.
    mData.useDragThreshold = true;
    mData.pressPosition = mData.position;
    mData.pointerPressRaycast = hit;
    mData.used = false;

    // A press outside the current selection ends it.
    if (GetEventHandler<ISelectHandler>(go) != mSelected.get()) SetSelectedGameObject(nullptr);

    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(go, [this](IPointerDownHandler& h) { h.OnPointerDown(mData); });
    // An object that only handles clicks has no down handler to find, yet it must be remembered as
    // pressed for the release to click it.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(go);

    double now = Time::UnscaledElapsed();
    if (pressed && pressed == mData.pointerPress.get() && now - mData.clickTime < kMultiClickSeconds)
        ++mData.clickCount;
    else
        mData.clickCount = 1;
    mData.clickTime = now;
    mData.pointerPress = pressed;
    mData.rawPointerPress = go;

    // Searched apart from the pressed object, so the two can differ: pressing a button inside a
    // draggable panel makes the button pointerPress and the panel pointerDrag.
    mData.pointerDrag = GetEventHandler<IDragHandler>(go);
    if (GameObject* d = mData.pointerDrag.get())
        Execute<IInitializePotentialDragHandler>(
            d, [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(mData); });
}

void EventSystem::ProcessDrag() {
    GameObject* drag = mData.pointerDrag.get();
    if (!drag) return;
    if (!mData.dragging) {
        Vec2 moved = mData.position - mData.pressPosition;
        // Compares squared lengths to avoid a square root. With a threshold of 10, a move of (6,
        // 8) gives 100 against 100 and starts the drag. Distance is measured from the press point,
        // so slow movement adds up over frames.
        if (!mData.useDragThreshold || moved.SqrLength() >= mDragThreshold * mDragThreshold) {
            Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(mData); });
            mData.dragging = true;
        }
    }
    if (!mData.dragging) return;
    // Once a drag runs, the press will not become a click of another handler.
    if (GameObject* p = mData.pointerPress.get(); p && p != drag) {
        // The pressed object gets its up event now, and clearing pointerPress keeps ProcessRelease
        // from sending a second one. mPressed stays set, so the drag itself goes on.
        Execute<IPointerUpHandler>(p, [this](IPointerUpHandler& h) { h.OnPointerUp(mData); });
        mData.eligibleForClick = false;
        mData.pointerPress = nullptr;
        mData.rawPointerPress = nullptr;
    }
    // A pointer that rests sends no OnDrag, unless the threshold was turned off, in which case it
    // is sent every frame. The drag object is read again because the handlers above may have
    // destroyed it.
    if (mData.delta.x != 0 || mData.delta.y != 0 || !mData.useDragThreshold)
        if (GameObject* d = mData.pointerDrag.get())
            Execute<IDragHandler>(d, [this](IDragHandler& h) { h.OnDrag(mData); });
}

void EventSystem::ProcessRelease(const RaycastResult& hit) {
    mPressed = false;
    GameObject* pressed = mData.pointerPress.get();
    if (pressed) Execute<IPointerUpHandler>(pressed, [this](IPointerUpHandler& h) { h.OnPointerUp(mData); });
    // A click needs the release to lead to the same object as the press. Pressing a button's label
    // and releasing on its background still clicks, since both climb to the button; releasing
    // elsewhere sends only the up event.
    GameObject* upHandler = GetEventHandler<IPointerClickHandler>(hit.gameObject.get());
    pressed = mData.pointerPress.get();  // the up handler may have destroyed it
    if (pressed && pressed == upHandler && mData.eligibleForClick)
        Execute<IPointerClickHandler>(pressed, [this](IPointerClickHandler& h) { h.OnPointerClick(mData); });
    // Sent after the up and click events, and only if the drag really began. mData.dragging is
    // still true during all of them, so those handlers can tell that a drag took place.
    if (GameObject* d = mData.pointerDrag.get(); d && mData.dragging)
        Execute<IEndDragHandler>(d, [this](IEndDragHandler& h) { h.OnEndDrag(mData); });
    mData.eligibleForClick = false;
    mData.pointerPress = nullptr;
    mData.rawPointerPress = nullptr;
    mData.pointerDrag = nullptr;
    mData.dragging = false;
}

void EventSystem::ProcessHover(GameObject* hovered) {
    // Hovering the same object in an unchanged scene sends nothing.
    if (mHoverKnown && hovered == mData.pointerEnter.get() && World::SceneVersion() == mHoverVersion) return;
    // The new chain: the hovered object and its ancestors, innermost first.
    std::vector<GameObject*> chain;
    // Ancestors count as hovered too, so moving from a panel onto its child sends the panel no
    // exit.
    for (Transform* t = hovered ? hovered->transform() : nullptr; t; t = t->parent()) chain.push_back(t->gameObject());
    auto inChain = [&](GameObject* go) { return std::find(chain.begin(), chain.end(), go) != chain.end(); };

    // Objects leaving the chain get their exits before the new ones get their enters. Moving from
    // child B to child C of panel A sends an exit to B and an enter to C, and nothing to A.
    // Destroyed objects drop out silently.
    std::vector<Ptr<GameObject>> old = mHovered;
    std::vector<Ptr<GameObject>> kept;
    for (auto& p : old) {
        GameObject* go = p.get();
        if (!go) continue;
        if (inChain(go)) {
            kept.push_back(p);
            continue;
        }
        Execute<IPointerExitHandler>(go, [this](IPointerExitHandler& h) { h.OnPointerExit(mData); });
    }
    auto wasHovered = [&](GameObject* go) {
        for (auto& p : kept)
            if (p.get() == go) return true;
        return false;
    };
    std::vector<Ptr<GameObject>> now;
    for (GameObject* go : chain) {
        if (!wasHovered(go))
            Execute<IPointerEnterHandler>(go, [this](IPointerEnterHandler& h) { h.OnPointerEnter(mData); });
        // Recorded for every object in the chain, whether it has a handler or not, so the next
        // pass compares against the full chain.
        now.emplace_back(go);
    }
    mHovered = std::move(now);
    mData.pointerEnter = hovered;
    mHoverVersion = World::SceneVersion();
    mHoverKnown = true;
}

}  // namespace engine
