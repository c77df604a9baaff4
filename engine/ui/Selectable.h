#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;
class Image;
class Sprite;

// Colours of a ColorTint transition; the state's colour × multiplier tints the target graphic,
// fading over fadeDuration seconds of unscaled time.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

// Sprites of a SpriteSwap transition; a state without a sprite shows the image's own sprite.
struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

// Base of the widgets the pointer works (buttons, sliders, text fields, drop-downs): interactable
// flag (also switched off by a CanvasGroup above), the visual state (normal, highlighted under the
// pointer, pressed while held on it, disabled) and its transition on the target graphic.
class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable() const { return mInteractable; }
    void SetInteractable(bool i);
    // Interactable and not switched off by a CanvasGroup; active and enabled.
    bool IsInteractable() const;

    Transition transition() const { return mTransition; }
    void SetTransition(Transition t);
    Graphic* targetGraphic() const { return mTarget.get(); }
    void SetTargetGraphic(Graphic* g);
    // The target graphic as an image (sprite swap), or null.
    Image* image() const;
    const ColorBlock& colors() const { return mColors; }
    void SetColors(const ColorBlock& c);
    const SpriteState& spriteState() const { return mSprites; }
    void SetSpriteState(const SpriteState& s);

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return mPointerInside; }
    bool isPointerDown() const { return mPointerDown; }
    bool isSelected() const { return mSelected; }
    // Makes this the event system's selection.
    void Select();

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Applies the current state; `instant` skips the colour fade.
    void ApplyState(bool instant);

private:
    Ptr<Graphic> mTarget;
    bool mTargetSet = false;
    bool mInteractable = true;
    Transition mTransition = Transition::ColorTint;
    ColorBlock mColors;
    SpriteState mSprites;
    bool mPointerInside = false;
    bool mPointerDown = false;
    bool mSelected = false;
    // Colour fade in progress.
    Color mFadeFrom{1, 1, 1, 1}, mFadeTo{1, 1, 1, 1};
    float mFadeElapsed = 0, mFadeDuration = 0;
    SelectionState mShownState = SelectionState::Normal;
    bool mShownInteractable = true;
};

}  // namespace engine
