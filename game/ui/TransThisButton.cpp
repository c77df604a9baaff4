#include "game/ui/TransThisButton.h"

#include "engine/core/GameObject.h"

// The interface layer is optional in this tree; without it there is no image to adjust.
#if __has_include("engine/ui/Image.h")
#include "engine/ui/Image.h"
#define OV_HAS_UI_IMAGE 1
#endif

namespace game {

void TransThisButton::Start() {
#ifdef OV_HAS_UI_IMAGE
    if (auto* image = GetComponent<engine::Image>()) image->SetAlphaHitTestMinimumThreshold(kAlphaHitThreshold);
#endif
}

}  // namespace game
