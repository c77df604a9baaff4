#pragma once
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite (or a flat colour without one) filling its rect, tinted by its colour.
//   Simple  — stretched over the rect, or fitted inside it keeping the sprite's shape (preserveAspect).
//   Sliced  — nine-slice with the sprite's border: corners keep their size, edges and centre stretch.
//   Filled  — only the fillAmount share is drawn, from the fill origin, horizontally or vertically.
// Sprite sizes count 100 sprite pixels-per-unit as one canvas unit per texture pixel.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    enum FillOrigin { kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1 };

    const std::shared_ptr<Sprite>& sprite() const { return mSprite; }
    void SetSprite(std::shared_ptr<Sprite> s) {
        mSprite = std::move(s);
        HitShapeChanged();
    }
    // Shown instead of the sprite while set (a button's sprite swap uses it).
    const std::shared_ptr<Sprite>& overrideSprite() const { return mOverride; }
    void SetOverrideSprite(std::shared_ptr<Sprite> s) {
        mOverride = std::move(s);
        HitShapeChanged();
    }
    const std::shared_ptr<Sprite>& activeSprite() const { return mOverride ? mOverride : mSprite; }

    Type type() const { return mType; }
    void SetType(Type t) {
        mType = t;
        HitShapeChanged();
    }
    bool preserveAspect() const { return mPreserveAspect; }
    void SetPreserveAspect(bool p) {
        mPreserveAspect = p;
        HitShapeChanged();
    }
    bool fillCenter() const { return mFillCenter; }
    void SetFillCenter(bool f) { mFillCenter = f; }
    FillMethod fillMethod() const { return mFillMethod; }
    void SetFillMethod(FillMethod m) {
        mFillMethod = m;
        HitShapeChanged();
    }
    int fillOrigin() const { return mFillOrigin; }
    void SetFillOrigin(int o) {
        mFillOrigin = o == 0 ? 0 : 1;
        HitShapeChanged();
    }
    float fillAmount() const { return mFillAmount; }
    void SetFillAmount(float f) {
        mFillAmount = Clamp01(f);
        HitShapeChanged();
    }

    // Pointer hits on pixels whose alpha is below this do not count (0 = every point of the rect).
    float alphaHitTestMinimumThreshold() const { return mAlphaThreshold; }
    void SetAlphaHitTestMinimumThreshold(float t) {
        mAlphaThreshold = t;
        World::NoteSceneChange();
    }

    // Sizes the rect to the sprite's pixels (anchors collapse to anchorMin). Nothing without a sprite.
    void SetNativeSize();
    // The sprite's size in canvas units.
    Vec2 NativeSize() const;

    bool Raycast(Vec2 screenPoint, const Camera* eventCamera) const override;
    void Populate(UIMeshList& out) const override;

private:
    // Only an alpha-tested image hits by its sprite's pixels and fill.
    void HitShapeChanged() const {
        if (mAlphaThreshold > 0) World::NoteSceneChange();
    }
    // The part of the rect the picture covers (Simple with preserveAspect shrinks it).
    Rect DrawRect() const;
    // Texture coordinates (0..1 of the sprite rect, origin bottom-left) of a local point, or nullopt
    // when nothing is drawn there.
    std::optional<Vec2> SpriteUV(Vec2 local) const;

    std::shared_ptr<Sprite> mSprite;
    std::shared_ptr<Sprite> mOverride;
    Type mType = Type::Simple;
    bool mPreserveAspect = false;
    bool mFillCenter = true;
    FillMethod mFillMethod = FillMethod::Horizontal;
    int mFillOrigin = 0;
    float mFillAmount = 1;
    float mAlphaThreshold = 0;
};

}  // namespace engine
