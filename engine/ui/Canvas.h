#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Drawable.h"

namespace engine {

class Camera;
class RectTransform;

enum class CanvasRenderMode {
    // Drawn over everything after the world; world units are screen pixels (origin bottom-left).
    ScreenSpaceOverlay,
    // Fills the view of a camera at `planeDistance` in front of it; world units are the camera's, and
    // the canvas is drawn within the world at that depth (nearer world objects cover it).
    ScreenSpaceCamera,
    // Placed and sized by its own transform, drawn within the world.
    WorldSpace,
};

enum class CanvasScaleMode {
    ConstantPixelSize,   // one canvas unit = scaleFactor screen pixels
    ScaleWithScreenSize, // the reference resolution is fitted to the screen, see matchWidthOrHeight
    Expand,              // the reference resolution fits inside the screen; the canvas grows along the other side
};

// The root of a UI hierarchy. Its object carries a RectTransform whose size the canvas drives (the
// screen in canvas units, except in world space). With ScaleWithScreenSize the reference resolution
// (640×960) is matched to the screen by width (0), height (1) or a blend of the two. The default,
// Expand, keeps the whole reference in view: a 9:16 screen gives a 640×1137.8 canvas (the layout keeps
// its width and anchors spread the height), a 3:4 screen a 720×960 one.
// Canvases draw by sortingOrder (overlays after the world in ascending order; the others in the world
// sort by depth, then order); inside a canvas, elements draw in hierarchy order, parents first.
// A Canvas below another canvas is a nested one: it only hides its subtree when disabled.
class Canvas : public Drawable {
public:
    static constexpr float kReferencePixelsPerUnit = 100.0f;

    Canvas();
    ~Canvas() override;

    CanvasRenderMode renderMode() const { return mMode; }
    void SetRenderMode(CanvasRenderMode mode);
    // The camera of a ScreenSpaceCamera canvas (null = the main camera) and the event camera of a
    // world-space one.
    Camera* worldCamera() const { return mWorldCamera.get(); }
    void SetWorldCamera(Camera* cam);
    float planeDistance() const { return mPlaneDistance; }
    void SetPlaneDistance(float d);

    CanvasScaleMode scaleMode() const { return mScaleMode; }
    void SetScaleMode(CanvasScaleMode m);
    Vec2 referenceResolution() const { return mReferenceResolution; }
    void SetReferenceResolution(Vec2 r);
    float matchWidthOrHeight() const { return mMatch; }
    void SetMatchWidthOrHeight(float m);
    // ConstantPixelSize: the factor to use; ScaleWithScreenSize: the factor in effect.
    float scaleFactor() const;
    void SetScaleFactor(float f);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;
    // Canvas size in canvas units.
    Vec2 size() const;
    // The camera that turns screen points into this canvas's world: null for an overlay (and for a
    // camera canvas with no camera at all, which then behaves as an overlay).
    Camera* eventCamera() const;
    bool drawsAsOverlay() const;

    // Fits the canvas to the screen and camera now and places every element.
    void UpdateLayout();
    // UpdateLayout unless nothing it depends on changed since the last one (World::SceneVersion, the
    // screen, the camera).
    void UpdateLayoutIfChanged();
    // UpdateLayout for every root canvas.
    static void ForceUpdateCanvases();
    // UpdateLayoutIfChanged for every root canvas.
    static void UpdateChangedCanvases();
    // Cheap check run by rect queries: refits the canvases when the screen or a camera changed.
    static void RefreshIfScreenChanged();

    // Root canvases, in no particular order, into `out` (its storage reused).
    static void RootCanvases(std::vector<Canvas*>& out);
    // Root canvases that can be seen and hit, topmost first.
    static std::vector<Canvas*> TopmostFirst();
    // The same into `out`, reusing its storage.
    static void TopmostFirst(std::vector<Canvas*>& out);

    // World point → device pixel for drawing, and screen point → world ray for hit tests.
    Bounds bounds() const override;
    void Draw(RenderDevice& device, const Camera& camera) override;

protected:
    void OnAttach() override;
    void OnBeforeDestroy() override;

private:
    Vec2 ComputeSize(float& scale) const;
    Ptr<Camera> mWorldCamera;
    CanvasRenderMode mMode = CanvasRenderMode::ScreenSpaceOverlay;
    CanvasScaleMode mScaleMode = CanvasScaleMode::Expand;
    Vec2 mReferenceResolution{640, 960};
    float mMatch = 0;
    float mScaleFactor = 1;
    float mEffectiveScale = 1;
    float mPlaneDistance = 5;
    uint64_t mLaidOutAt = ~uint64_t{0};  // the scene version the last layout left
};

}  // namespace engine
