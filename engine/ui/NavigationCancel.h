#pragma once
#include "engine/core/Component.h"

namespace engine {

// Marks the button that the back key (Esc, a controller's B) presses while it is within reach: the
// close button of a dialog, so that going back closes the dialog before it leaves the screen under it.
class NavigationCancel : public Behaviour {};

}  // namespace engine
