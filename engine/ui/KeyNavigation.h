#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Image;
class RectTransform;
class Selectable;
class Sprite;

// Something that scrolls its content when key navigation runs out of visible targets in a direction
// (a scrolling list, the level map). Found on the ancestors of the current selection.
class INavigationScroll {
public:
    virtual ~INavigationScroll() = default;
    // Scrolls a step towards `direction` (screen axes, y up); false at the end of the content.
    virtual bool NavigateScroll(Vec2 direction) = 0;
};

// Lets keys and game controllers work the interface: the named buttons "Up", "Down", "Left" and
// "Right" move the selection to the nearest visible interactable widget that way, "Submit" presses a
// selected button, and a frame marks the selection while the player uses keys or a controller. A widget
// counts as visible when it is the topmost element at its centre, so widgets under an open panel are
// passed over.
class KeyNavigation : public Behaviour {
public:
    std::shared_ptr<Sprite> m_HighlightSprite;  // a nine-sliced frame; none: no highlight drawn
    float m_HighlightMargin = 10;               // reference pixels around the widget

    // The visible interactable widget nearest to `from` in `direction`, or null.
    static Selectable* FindNext(Vec2 from, Vec2 direction, const Selectable* exclude);
    // Whether the widget is the topmost element at its own centre.
    static bool IsReachable(const Selectable* s);
    static Vec2 ScreenCentre(const Selectable* s);

    // One step; exposed for tests.
    void Navigate(Vec2 direction);

protected:
    void Update() override;
    void OnDisable() override;

private:
    void PlaceHighlight(Selectable* selected);
    Ptr<Image> mHighlight;
};

}  // namespace engine
