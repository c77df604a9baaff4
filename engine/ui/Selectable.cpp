/*
 * Turns pointer events, the interactable flag and the CanvasGroups above into one visual state,
 * and shows it on a target graphic as a tint or an override sprite. The handlers only flip flags
 * and call ApplyState, which derives the state afresh and either writes the look at once or sets
 * up a colour fade. Update advances that fade and compares the state with the one last shown,
 * since a group above can change without a call here. Selection belongs to the EventSystem;
 * mSelected only mirrors its callbacks.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

// A target set before Awake is kept, even a null one, because mTargetSet records the call and not
// the pointer.
void Selectable::Awake() {
    if (!mTargetSet) mTarget.Reset(GetComponent<Graphic>());
}

void Selectable::SetInteractable(bool i) {
    if (i == mInteractable) return;
    mInteractable = i;
    // The selection is cleared only while it is still this object, so another widget's selection
    // survives.
    if (!i && mSelected)
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    ApplyState(false);
}

bool Selectable::IsInteractable() const {
    if (!mInteractable) return false;
    for (Transform* t = transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            // A disabled group neither blocks interaction nor ends the walk up the parents.
            if (!g->enabled()) continue;
            if (!g->interactable()) return false;
            // The walk stops only after the other groups on this object have been checked, so one
            // of them can still return false.
            if (g->ignoreParentGroups()) stop = true;
        }
        if (stop) break;
    }
    return true;
}

void Selectable::SetTransition(Transition t) {
    if (t == mTransition) return;
    // Undo what the old transition left on the graphic.
    if (Graphic* g = mTarget.get()) {
        // mTransition still holds the old value here; assigning the new one first would undo the
        // wrong effect.
        if (mTransition == Transition::ColorTint) g->SetTransitionColor(Color::White());
        if (mTransition == Transition::SpriteSwap)
            if (Image* img = image()) img->SetOverrideSprite(nullptr);
    }
    // Update advances a fade without looking at the transition type, so a leftover one would go on
    // tinting after a change to SpriteSwap.
    mFadeDuration = 0;
    mTransition = t;
    ApplyState(true);
}

void Selectable::SetTargetGraphic(Graphic* g) {
    if (Graphic* old = mTarget.get(); old && old != g) {
        old->SetTransitionColor(Color::White());
        if (auto* img = dynamic_cast<Image*>(old)) img->SetOverrideSprite(nullptr);
    }
    mTarget.Reset(g);
    mTargetSet = true;
    // ApplyState returns early on a null target and resets the fade only for ColorTint, so the old
    // graphic's fade is ended here.
    mFadeDuration = 0;
    ApplyState(true);
}

Image* Selectable::image() const { return dynamic_cast<Image*>(mTarget.get()); }

void Selectable::SetColors(const ColorBlock& c) {
    mColors = c;
    ApplyState(true);
}

void Selectable::SetSpriteState(const SpriteState& s) {
    mSprites = s;
    ApplyState(true);
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // Needs both flags: dragging off a held widget shows Normal, and coming back while still
    // holding shows Pressed again.
    if (mPointerDown && mPointerInside) return SelectionState::Pressed;
    if (mPointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::ApplyState(bool instant) {
    SelectionState s = currentSelectionState();
    // Recorded before the null check, so that Update does not see a difference on every frame when
    // there is no target.
    mShownState = s;
    mShownInteractable = IsInteractable();
    Graphic* g = mTarget.get();
    if (!g) return;
    switch (mTransition) {
        case Transition::ColorTint: {
            Color c = s == SelectionState::Disabled      ? mColors.disabledColor
                      : s == SelectionState::Pressed     ? mColors.pressedColor
                      : s == SelectionState::Highlighted ? mColors.highlightedColor
                                                         : mColors.normalColor;
            float m = mColors.colorMultiplier;
            // Only the upper end is capped. With a multiplier of 2 the default disabled colour
            // 0.78, alpha 0.5 becomes 1, alpha 1, so it loses its transparency.
            c = {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
            if (instant || mColors.fadeDuration <= 0) {
                g->SetTransitionColor(c);
                mFadeDuration = 0;
            } else {
                // Starting from the tint now on the graphic lets a fade that is interrupted
                // halfway turn back without a jump.
                mFadeFrom = g->transitionColor();
                mFadeTo = c;
                mFadeElapsed = 0;
                mFadeDuration = mColors.fadeDuration;
            }
            break;
        }
        case Transition::SpriteSwap:
            if (Image* img = image())
                img->SetOverrideSprite(s == SelectionState::Highlighted ? mSprites.highlightedSprite
                                       : s == SelectionState::Pressed   ? mSprites.pressedSprite
                                       : s == SelectionState::Disabled  ? mSprites.disabledSprite
                                                                        : nullptr);
            break;
        case Transition::None: break;
    }
}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
    mPointerInside = mPointerDown = false;
    if (mSelected)
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    mSelected = false;
    if (Graphic* g = mTarget.get()) {
        if (mTransition == Transition::ColorTint) g->SetTransitionColor(Color::White());
        if (mTransition == Transition::SpriteSwap)
            if (Image* img = image()) img->SetOverrideSprite(nullptr);
    }
    // Without this a half-finished fade would resume in Update after re-enabling if the transition
    // is not ColorTint.
    mFadeDuration = 0;
    mShownState = SelectionState::Normal;
}

void Selectable::Update() {
    // A CanvasGroup may have switched interaction off or on behind our back.
    if (currentSelectionState() != mShownState || IsInteractable() != mShownInteractable) ApplyState(false);
    // A duration of 0 means no fade is running. With the default 0.1 s, a fade from 1 to 0.78
    // stands at 0.89 after 0.05 s.
    if (mFadeDuration > 0) {
        mFadeElapsed += Time::UnscaledDeltaTime();
        float t = Clamp01(mFadeElapsed / mFadeDuration);
        if (Graphic* g = mTarget.get()) g->SetTransitionColor(Color::Lerp(mFadeFrom, mFadeTo, t));
        if (t >= 1) mFadeDuration = 0;
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    mPointerInside = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    mPointerInside = false;
    ApplyState(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) Select();
    // Recorded even when not interactable, so a widget switched on while held under the pointer
    // shows Pressed.
    mPointerDown = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    mPointerDown = false;
    ApplyState(false);
}

// No ApplyState here: currentSelectionState does not read mSelected, so selection alone leaves the
// look as it is.
void Selectable::OnSelect() { mSelected = true; }

void Selectable::OnDeselect() { mSelected = false; }

}  // namespace engine
