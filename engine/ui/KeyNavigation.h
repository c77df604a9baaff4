#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;
class Image;
class Selectable;
class Sprite;

// Something that scrolls its content when key navigation runs out of visible targets in a direction
// (a scrolling list, the level map). Found on the ancestors of the current target.
class INavigationScroll {
public:
    virtual ~INavigationScroll() = default;
    // Scrolls a step towards `direction` (screen axes, y up); false at the end of the content.
    virtual bool NavigateScroll(Vec2 direction) = 0;
};

// A pressable thing outside the UI layer (a sprite button in the world) that key navigation can reach.
class INavigationTarget {
public:
    virtual ~INavigationTarget() = default;
    virtual bool NavigationEnabled() const = 0;
    // Its box on the screen, in pixels; false when it has none now.
    virtual bool NavigationRect(Vec2& centre, Vec2& size) const = 0;
    virtual void NavigationPress() = 0;
};

// Lets keys and game controllers work the interface: the named buttons "Up", "Down", "Left" and
// "Right" move to the nearest reachable target that way — an interactable UI widget, or a component
// with INavigationTarget — and "Submit" presses it; a frame marks it while the player uses keys or a
// controller. A UI widget is reachable when it is the topmost element at its centre, a world target
// when it is on the screen with no UI element over its centre, so targets under an open panel are
// passed over.
class KeyNavigation : public Behaviour {
public:
    std::shared_ptr<Sprite> m_HighlightSprite;  // a nine-sliced frame; none: no highlight drawn
    float m_HighlightMargin = 10;               // screen pixels around the target
    // While this says so (a screen change is under way), keys do nothing and no frame is drawn.
    std::function<bool()> m_Suspended;
    // Where the first key press lands when nothing is chosen yet (the level to play next on a map);
    // null, or a target out of reach: the target nearest the top of the screen.
    std::function<Component*()> m_FirstTarget;

    // The current target: a Selectable or an INavigationTarget component; null when none.
    Component* current() const;
    // One step; exposed for tests.
    void Navigate(Vec2 direction);
    void Submit();
    // Presses the reachable button marked with NavigationCancel, if there is one; true when it did.
    static bool PressCancel();

    static bool IsReachable(Component* target);
    static bool ScreenRect(Component* target, Vec2& centre, Vec2& size);

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Component* FindNext(Vec2 from, Vec2 direction, const Component* exclude) const;
    void SetCurrent(Component* target);
    void PlaceHighlight(Component* target);

    Ptr<Component> mCurrent;
    // The last step, so that the opposite one goes back to where it came from, whatever is nearer.
    Ptr<Component> mCameFrom;
    Vec2 mLastDirection;
    Ptr<Canvas> mOverlay;
    Ptr<Image> mHighlight;
};

}  // namespace engine
