/*
 * Moves a current target around the screen with the direction buttons, presses it, and draws a
 * frame round it. Update reads the buttons and passes each direction to Navigate, which first
 * catches up with the event system's selection, then picks a neighbour by screen distance, or asks
 * a scrolling ancestor to move when no neighbour is found. Both the choice of a neighbour and the
 * use of the current target go through IsReachable, which tests the live screen on each call, so a
 * target covered by a panel drops out without being told. The frame is placed last in Update,
 * after moves and presses have taken effect.
 */
#include "engine/ui/KeyNavigation.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationCancel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {

// How much a target off to the side costs against one straight ahead.
constexpr float kSidewaysWeight = 2.5f;
// The focus frame draws over every other canvas.
constexpr int kOverlaySortingOrder = 32000;

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// The Selectable test comes first, so a component that is both kinds is judged by IsInteractable
// alone. Null is accepted and counts as not enabled, which lets callers pass an unset target
// straight in.
bool Enabled(Component* c) {
    if (!c || !c->gameObject()->activeInHierarchy()) return false;
    if (auto* s = dynamic_cast<Selectable*>(c)) return s->IsInteractable();
    auto* t = dynamic_cast<INavigationTarget*>(c);
    return t && t->NavigationEnabled();
}

bool OnScreen(Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Screen::width()) && p.y <= static_cast<float>(Screen::height());
}

}  // namespace

// A navigation target reports its own box; any other component is measured from its RectTransform.
// Corners 0 and 2 are opposite ones, so their midpoint is the centre, and fabs keeps the size
// positive if the projection swaps them.
bool KeyNavigation::ScreenRect(Component* target, Vec2& centre, Vec2& size) {
    if (auto* t = dynamic_cast<INavigationTarget*>(target)) return t->NavigationRect(centre, size);
    auto* rect = target ? target->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const Camera* cam = UI::EventCameraOf(rect);
    const Vec2 lo = UI::WorldToScreenPoint(cam, corners[0]), hi = UI::WorldToScreenPoint(cam, corners[2]);
    centre = (lo + hi) * 0.5f;
    size = {std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
    return true;
}

// Only the centre is probed. For a widget the front hit must belong to its own subtree, while for
// a world target any UI hit at all blocks it.
bool KeyNavigation::IsReachable(Component* target) {
    Vec2 centre, size;
    if (!Enabled(target) || !ScreenRect(target, centre, size) || !OnScreen(centre)) return false;
    auto hits = EventSystem::RaycastAll(centre);
    if (dynamic_cast<Selectable*>(target))
        // The widget itself or one of its own parts (its label, its icon) must be on top.
        return !hits.empty() && IsAncestorOrSelf(target->gameObject(), hits.front().gameObject.get());
    return hits.empty();
}

// mCurrent is kept when it is out of reach, so the same target becomes current again once whatever
// covered it has gone.
Component* KeyNavigation::current() const {
    Component* c = mCurrent.get();
    return c && IsReachable(c) ? c : nullptr;
}

// The lowest score wins, in pixels: 100 ahead and 40 aside scores 100 + 2.5 × 40 = 200, so a
// target 180 straight ahead (score 180) beats it. A zero direction finds nothing.
Component* KeyNavigation::FindNext(Vec2 from, Vec2 direction, const Component* exclude) const {
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (len <= 0) return nullptr;
    const Vec2 dir{direction.x / len, direction.y / len};
    Component* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* go : GameObject::AllObjects()) {
        if (!go->activeInHierarchy()) continue;
        for (const auto& owned : go->components()) {
            Component* c = owned.get();
            if (c == exclude || (!dynamic_cast<Selectable*>(c) && !dynamic_cast<INavigationTarget*>(c))) continue;
            Vec2 centre, size;
            if (!Enabled(c) || !ScreenRect(c, centre, size)) continue;
            const Vec2 d = centre - from;
            const float along = d.x * dir.x + d.y * dir.y;
            // More than one pixel of progress is required, which rules out targets level with the
            // start as well as those behind it.
            if (along <= 1) continue;  // not that way
            const float across = std::fabs(d.x * dir.y - d.y * dir.x);
            const float score = along + kSidewaysWeight * across;
            // The raycast in IsReachable runs only for a candidate that would win, which keeps the
            // search cheaper. On equal scores the one met first stays.
            if (score < bestScore && IsReachable(c)) {
                bestScore = score;
                best = c;
            }
        }
    }
    return best;
}

// For a world target the event system's selection is cleared; a widget left selected there would
// be taken by the next Navigate as the place to go on from.
void KeyNavigation::SetCurrent(Component* target) {
    mCurrent = target;
    EventSystem* es = EventSystem::current();
    if (auto* s = dynamic_cast<Selectable*>(target))
        s->Select();
    else if (es)
        es->SetSelectedGameObject(nullptr);
}

void KeyNavigation::Navigate(Vec2 direction) {
    // A widget the pointer selected is where keys go on from.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject())
        if (auto* s = es->currentSelectedGameObject()->GetComponent<Selectable>(); s && s != mCurrent.get()) {
            // The remembered way back belongs to the old position, so it is dropped along with it.
            mCurrent = s;
            mCameFrom = nullptr;
        }
    Component* here = current();
    if (!here) {
        Component* first = m_FirstTarget ? m_FirstTarget() : nullptr;
        // With no usable current target the press only lands somewhere and its direction is
        // ignored. The fallback search starts above the screen, so that targets on the top edge
        // still lie ahead: at height 1000 it starts at y 1100 and looks down.
        if (!IsReachable(first)) {
            // The target nearest the middle of the screen's upper edge.
            const Vec2 start{static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 1.1f};
            first = FindNext(start, {0, -1}, nullptr);
        }
        mCameFrom = nullptr;
        if (first) SetCurrent(first);
        return;
    }
    Vec2 centre, size;
    ScreenRect(here, centre, size);
    // True only for the exact opposite of the last step: a negative dot product and parallel
    // vectors. Left (-1, 0) then right (1, 0) gives -1 and counts; left then up gives 0 and does
    // not.
    const bool back = direction.x * mLastDirection.x + direction.y * mLastDirection.y < 0 &&
                      direction.x * mLastDirection.y == direction.y * mLastDirection.x;
    Component* cameFrom = mCameFrom.get();
    // Going back also records where it left, so left and right in turn swap between the same two
    // targets even if another one is nearer.
    Component* next = back && cameFrom != here && IsReachable(cameFrom) ? cameFrom : FindNext(centre, direction, here);
    if (next) {
        mCameFrom = here;
        mLastDirection = direction;
        SetCurrent(next);
        return;
    }
    // Nothing lies that way, so the ancestors are asked from the nearest outwards. One that
    // returns false, being at its end, passes the step on to the next one out.
    for (Transform* t = here->transform()->parent(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* scroll = dynamic_cast<INavigationScroll*>(c.get()); scroll && scroll->NavigateScroll(direction)) return;
}

namespace {

// A null target, or a widget that is neither a Button nor a navigation target, is ignored, so
// Submit needs no check of its own.
void Press(Component* target) {
    if (auto* button = dynamic_cast<Button*>(target))
        button->Press();
    else if (auto* t = dynamic_cast<INavigationTarget*>(target))
        t->NavigationPress();
}

}  // namespace

void KeyNavigation::Submit() { Press(current()); }

// The first reachable match in object order is pressed and the search ends there, so the lists are
// not walked further after a press that may change them.
bool KeyNavigation::PressCancel() {
    for (GameObject* go : GameObject::AllObjects()) {
        if (!go->activeInHierarchy() || !go->GetComponent<NavigationCancel>()) continue;
        for (const auto& owned : go->components()) {
            Component* c = owned.get();
            if ((dynamic_cast<Selectable*>(c) || dynamic_cast<INavigationTarget*>(c)) && IsReachable(c)) {
                Press(c);
                return true;
            }
        }
    }
    return false;
}

void KeyNavigation::Update() {
    if (m_Suspended && m_Suspended()) {
        PlaceHighlight(nullptr);
        return;
    }
    struct Step {
        const char* button;
        Vec2 dir;
    };
    // Two directions pressed in one frame are both carried out, in this order. Submit is read
    // afterwards and so presses the target they arrived at.
    for (const Step& step : {Step{"Up", {0, 1}}, Step{"Down", {0, -1}}, Step{"Left", {-1, 0}}, Step{"Right", {1, 0}}})
        if (Input::GetButtonDown(step.button)) Navigate(step.dir);
    if (Input::GetButtonDown("Submit")) Submit();
    // Pointer use hides the frame but leaves mCurrent alone, so keys can resume from it.
    PlaceHighlight(Input::lastDevice() != Input::Device::Pointer ? current() : nullptr);
}

void KeyNavigation::OnDisable() { PlaceHighlight(nullptr); }

void KeyNavigation::OnDestroy() {
    if (mOverlay) Destroy(mOverlay->gameObject());
}

void KeyNavigation::PlaceHighlight(Component* target) {
    Vec2 centre, size;
    const bool show = m_HighlightSprite && target && ScreenRect(target, centre, size);
    if (!show) {
        if (mHighlight) mHighlight->gameObject()->SetActive(false);
        return;
    }
    if (!mOverlay) {
        // One overlay of our own, under this object, so the frame lives and dies with the navigation.
        mOverlay = UI::CreateCanvas("KeyFocusCanvas", CanvasRenderMode::ScreenSpaceOverlay, transform());
        mOverlay->SetSortingOrder(kOverlaySortingOrder);
        mHighlight = UI::CreateImage("KeyFocus", mOverlay->transform(), m_HighlightSprite);
        mHighlight->SetType(Image::Type::Sliced);
        // The frame covers the target's centre on the topmost canvas; if it took raycasts, it
        // would be the front hit and make the very target it marks unreachable.
        mHighlight->SetRaycastTarget(false);
    }
    mHighlight->gameObject()->SetActive(true);
    // Screen pixels are divided by the canvas scale to get canvas units. At scale 2, a target 200
    // wide with margin 10 gets a frame of (200 + 20) / 2 = 110 units.
    const float scale = mOverlay->scaleFactor() > 0 ? mOverlay->scaleFactor() : 1;
    auto* rect = mHighlight->gameObject()->GetComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({centre.x / scale, centre.y / scale});
    rect->SetSizeDelta({(size.x + 2 * m_HighlightMargin) / scale, (size.y + 2 * m_HighlightMargin) / scale});
}

}  // namespace engine
