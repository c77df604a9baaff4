#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

// Settings for a whole subtree of UI: its alpha multiplies every graphic below, `interactable` off
// disables every Selectable below, `blocksRaycasts` off lets the pointer pass through the subtree.
// Groups nest (alpha multiplies) unless a group ignores its parents. A disabled group has no effect.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return mAlpha; }
    void SetAlpha(float a) { mAlpha = Clamp01(a); }
    bool interactable() const { return mInteractable; }
    void SetInteractable(bool i) { mInteractable = i; }
    bool blocksRaycasts() const { return mBlocksRaycasts; }
    void SetBlocksRaycasts(bool b) {
        if (b != mBlocksRaycasts) World::NoteSceneChange();
        mBlocksRaycasts = b;
    }
    bool ignoreParentGroups() const { return mIgnoreParents; }
    void SetIgnoreParentGroups(bool i) {
        if (i != mIgnoreParents) World::NoteSceneChange();
        mIgnoreParents = i;
    }

private:
    float mAlpha = 1;
    bool mInteractable = true;
    bool mBlocksRaycasts = true;
    bool mIgnoreParents = false;
};

}  // namespace engine
