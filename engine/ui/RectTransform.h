#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

// The rectangle of a UI element, kept beside the object's Transform. Sizes and positions are in the
// parent's local units (canvas units under a canvas). The element's pivot sits at the Transform's
// local position; the anchors are fractions of the parent's rectangle, and
//   localPosition.xy = parent rect point at lerp(anchorMin, anchorMax, pivot) + anchoredPosition,
//   rect size        = sizeDelta + (anchorMax − anchorMin) × parent rect size.
// Whoever moves the Transform (tweens, SetPosition) moves the anchored position with it; when the
// parent's rectangle changes (a resized canvas, new anchors, a new parent kept with its local pose)
// the element keeps its anchored position and follows its anchors. Rotation and scale of the
// Transform are honoured by every world and screen query.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    // The RectTransform of an object or transform, or null.
    static RectTransform* Of(const GameObject* go) { return go ? Of(go->transform()) : nullptr; }
    static RectTransform* Of(const Transform* t);

    Vec2 anchorMin() const { return mAnchorMin; }
    Vec2 anchorMax() const { return mAnchorMax; }
    Vec2 pivot() const { return mPivot; }
    Vec2 sizeDelta() const { return mSizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    Vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vec3 v);
    // Lower-left and upper-right corners relative to the anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // In local units around the pivot: x, y = lower-left corner.
    Rect rect() const;
    Vec2 size() const;
    // Keeps the anchors and sets the size along one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors at the parent's corners with zero offsets: the element covers its parent.
    void Stretch();

    // Corners in order bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vec3 out[4]) const;
    void GetWorldCorners(Vec3 out[4]) const;

    // The parent's RectTransform, or null under a plain Transform.
    RectTransform* parentRect() const;

    // Places the Transform from the anchored position (or adopts a move of the Transform). The UI
    // passes call this every frame; game code never needs to.
    void Sync() const;
    // Sync for every RectTransform below and including this one.
    void SyncTree() const;

protected:
    void OnAttach() override;
    void OnBeforeDestroy() override;

private:
    Vec2 AnchorReference() const;
    Vec2 ParentSize() const;
    // Syncs the chain of ancestors, top first, so world queries see current poses.
    void SyncUpwards() const;
    void SyncFromRoot() const;
    template <typename F>
    void ChangeLayout(F&& change);

    Vec2 mAnchorMin{0.5f, 0.5f};
    Vec2 mAnchorMax{0.5f, 0.5f};
    Vec2 mPivot{0.5f, 0.5f};
    Vec2 mSizeDelta{100, 100};
    mutable Vec2 mAnchored;
    mutable Vec2 mSyncedLocal;  // the local position the last sync saw or wrote
    mutable bool mSynced = false;
};

}  // namespace engine
