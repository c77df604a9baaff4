#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Calls its onClick listeners when the pointer goes down and up on it while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<>& onClick() { return mOnClick; }
    void OnPointerClick(PointerEventData& data) override;
    // Acts as if clicked (only while interactable).
    void Press();

private:
    UIEvent<> mOnClick;
};

}  // namespace engine
