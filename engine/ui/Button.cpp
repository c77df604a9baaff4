/*
 * Pointer clicks and direct Press calls share one enabled-and-interactable check before listeners
 * run.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    mOnClick.Invoke();
}

}  // namespace engine
