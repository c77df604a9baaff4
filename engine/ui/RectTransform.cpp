/*
 * Keeps a UI rectangle and its Transform in agreement, deriving position and size from anchors,
 * pivot and size delta. Sync is the meeting point: it compares the Transform with the position it
 * last saw or wrote, and either adopts an outside move or moves the Transform to follow the
 * anchors. Layout setters go through ChangeLayout, which syncs the subtree before and after the
 * change. Sizes are not stored but worked out up the chain of parent rectangles on each query.
 * World queries sync the ancestors first, outermost to innermost.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 LerpV(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

}  // namespace

// A rectangle no longer alive is treated as absent, even while the Transform still points to it.
RectTransform* RectTransform::Of(const Transform* t) {
    if (!t) return nullptr;
    return t->mRect && t->mRect->IsAlive() ? t->mRect : nullptr;
}

// The first live rectangle on an object stays the one in charge; a later one does not displace it.
void RectTransform::OnAttach() {
    if (Transform* t = transform(); t && !Of(t)) t->mRect = this;
    Sync();
}

void RectTransform::OnBeforeDestroy() {
    Transform* t = transform();
    if (!t || t->mRect != this) return;
    // Another rectangle on the same object, if any, takes over.
    t->mRect = nullptr;
    for (auto& c : gameObject()->components())
        if (auto* r = dynamic_cast<RectTransform*>(c.get()); r && r != this && r->IsAlive()) {
            t->mRect = r;
            break;
        }
}

RectTransform* RectTransform::parentRect() const {
    Transform* t = transform();
    return t ? Of(t->parent()) : nullptr;
}

// Recurses to the outermost rectangle, whose parent size is zero, so its anchors add nothing.
// Under a root 800 wide, a parent with anchors 0 to 1 and size delta -40 is -40 + 1 × 800 = 760
// wide.
Vec2 RectTransform::ParentSize() const {
    RectTransform* p = parentRect();
    if (!p) return {};
    return p->mSizeDelta + Mul(p->mAnchorMax - p->mAnchorMin, p->ParentSize());
}

// The parent's local origin is its pivot, so its lower-left corner is at -pivot × size. With a
// parent 800 wide and pivot 0.5, anchors 0 to 1 and own pivot 0.25 give -400 + 800 × 0.25 = -200.
Vec2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return {};
    Vec2 ps = ParentSize();
    Vec2 parentMin = Mul(-p->mPivot, ps);
    return parentMin + Mul(ps, LerpV(mAnchorMin, mAnchorMax, mPivot));
}

void RectTransform::Sync() const {
    Transform* t = transform();
    if (!t) return;
    Vec2 ref = AnchorReference();
    Vec3 lp = t->localPosition();
    if (!mSynced || lp.xy() != mSyncedLocal) {
        // First sight, or someone moved the transform: its local position is what counts.
        mAnchored = lp.xy() - ref;
        mSyncedLocal = lp.xy();
        mSynced = true;
        return;
    }
    // The Transform has not been moved since the last sync, so the anchored position leads. If the
    // reference goes from 400 to 500 with -20 anchored, x goes from 380 to 480.
    Vec2 want = ref + mAnchored;
    if (want != lp.xy()) t->SetLocalPosition({want, lp.z});
    // Recording our own write keeps the next Sync from taking it for an outside move.
    mSyncedLocal = want;
}

// Parents come before children. The descent stops at a child without a RectTransform, so
// rectangles below a plain Transform are not visited.
void RectTransform::SyncTree() const {
    Sync();
    for (Transform* child : transform()->children())
        if (RectTransform* r = Of(child)) r->SyncTree();
}

void RectTransform::SyncUpwards() const {
    Canvas::RefreshIfScreenChanged();
    SyncFromRoot();
}

// Outermost first; the chain is walked on the stack, as this runs for every rect query.
void RectTransform::SyncFromRoot() const {
    if (const RectTransform* parent = parentRect()) parent->SyncFromRoot();
    Sync();
}

// The first sync matters when a move is still pending: a child moved to x 30 under reference 0 has
// 30 anchored, but if the reference became 50 before the sync, it would be recorded as -20.
template <typename F>
void RectTransform::ChangeLayout(F&& change) {
    SyncTree();  // take in moves made under the old layout first
    change();
    World::NoteSceneChange();
    SyncTree();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (v == mAnchorMin) return;
    ChangeLayout([&] { mAnchorMin = v; });
}

void RectTransform::SetAnchorMax(Vec2 v) {
    if (v == mAnchorMax) return;
    ChangeLayout([&] { mAnchorMax = v; });
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == mAnchorMin && max == mAnchorMax) return;
    ChangeLayout([&] {
        mAnchorMin = min;
        mAnchorMax = max;
    });
}

void RectTransform::SetPivot(Vec2 v) {
    if (v == mPivot) return;
    ChangeLayout([&] { mPivot = v; });
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == mSizeDelta) return;
    ChangeLayout([&] { mSizeDelta = v; });
}

Vec2 RectTransform::anchoredPosition() const {
    Canvas::RefreshIfScreenChanged();
    Sync();
    return mAnchored;
}

// The new local position is noted as synced along with the write, so the next Sync keeps v. Depth
// is left as it was.
void RectTransform::SetAnchoredPosition(Vec2 v) {
    Canvas::RefreshIfScreenChanged();
    Sync();
    mAnchored = v;
    Vec2 want = AnchorReference() + v;
    Vec3 lp = transform()->localPosition();
    transform()->SetLocalPosition({want, lp.z});
    mSyncedLocal = want;
}

Vec3 RectTransform::anchoredPosition3D() const {
    Vec2 a = anchoredPosition();
    return {a, transform()->localPosition().z};
}

// Sync compares x and y only, so writing z here does not count as a move.
void RectTransform::SetAnchoredPosition3D(Vec3 v) {
    SetAnchoredPosition(v.xy());
    Vec3 lp = transform()->localPosition();
    transform()->SetLocalPosition({lp.x, lp.y, v.z});
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(mSizeDelta, mPivot); }

Vec2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(mSizeDelta, Vec2{1, 1} - mPivot); }

// The opposite corner stays put. With position 10, size delta 100 and pivot 0.5 the offsets are
// -40 and 60; setting the minimum to -20 gives d = 20, size delta 80 and position 20, so the
// maximum is still 60.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 d = v - offsetMin();
    Vec2 pos = anchoredPosition();
    SetSizeDelta(mSizeDelta - d);
    SetAnchoredPosition(pos + Mul(d, Vec2{1, 1} - mPivot));
}

// The mirror case: the position shifts by the pivot's share of the change, which holds the
// lower-left corner still.
void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 d = v - offsetMax();
    Vec2 pos = anchoredPosition();
    SetSizeDelta(mSizeDelta + d);
    SetAnchoredPosition(pos + Mul(d, mPivot));
}

Vec2 RectTransform::size() const {
    Canvas::RefreshIfScreenChanged();
    return mSizeDelta + Mul(mAnchorMax - mAnchorMin, ParentSize());
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    return {-mPivot.x * s.x, -mPivot.y * s.y, s.x, s.y};
}

// Solves the size formula for the size delta: in a parent 800 wide with anchors 0.25 to 0.75, a
// width of 300 needs 300 - 400 = -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    int i = static_cast<int>(axis);
    Vec2 ps = ParentSize();
    Vec2 sd = mSizeDelta;
    if (i == 0)
        sd.x = value - ps.x * (mAnchorMax.x - mAnchorMin.x);
    else
        sd.y = value - ps.y * (mAnchorMax.y - mAnchorMin.y);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float value) {
    bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float a = end ? 1.0f : 0.0f;
    Vec2 mn = mAnchorMin, mx = mAnchorMax, sd = mSizeDelta;
    Vec2 pos = anchoredPosition();
    float pivot = vertical ? mPivot.y : mPivot.x;
    // Gives the pivot's distance from the chosen edge, negative when measured inwards from the top
    // or right. Inset 10, size 100 and pivot 0.5 give 60 from the left edge, or -60 from the
    // right.
    float p = end ? -inset - value * (1 - pivot) : inset + value * pivot;
    if (vertical) {
        mn.y = mx.y = a;
        sd.y = value;
        pos.y = p;
    } else {
        mn.x = mx.x = a;
        sd.x = value;
        pos.x = p;
    }
    ChangeLayout([&] {
        mAnchorMin = mn;
        mAnchorMax = mx;
        mSizeDelta = sd;
    });
    SetAnchoredPosition(pos);
}

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
    Rect r = rect();
    out[0] = {r.x, r.y, 0};
    out[1] = {r.x, r.y + r.h, 0};
    out[2] = {r.x + r.w, r.y + r.h, 0};
    out[3] = {r.x + r.w, r.y, 0};
}

// The ancestors must be synced before the points are transformed, or a pending layout change above
// would leave the corners at an old pose.
void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    SyncUpwards();
    GetLocalCorners(out);
    transform()->TransformPoints(out, 4);
}

}  // namespace engine
