/*
 * Keeps a tree of local poses and works out world values on demand. Setters turn world values into
 * local ones and call MarkMoved, which drops the cached world position and rotation of the whole
 * subtree; the next query fills them again. Changes to the tree or to the order of siblings are
 * also reported to World.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform::~Transform() = default;

void Transform::MarkMoved() {
    // A child may have been worked out while this one was not, so marking always goes all the way down.
    mPositionKnown = mRotationKnown = false;
    ++mPoseVersion;
    // Only moves that can alter what lies under a screen point count as scene changes.
    if (mRect || mMovesCount) World::NoteSceneChange();
    for (Transform* child : mChildren) child->MarkMoved();
}

Vec3 Transform::position() const {
    if (!mPositionKnown) {
        mWorldPosition = mParent ? mParent->TransformPoint(mLocalPosition) : mLocalPosition;
        mPositionKnown = true;
    }
    return mWorldPosition;
}

void Transform::SetPosition(Vec3 p) {
    // Local values are the stored truth, so the world point is taken back through the parents
    // first.
    mLocalPosition = mParent ? mParent->InverseTransformPoint(p) : p;
    MarkMoved();
}

Quat Transform::rotation() const {
    if (!mRotationKnown) {
        mWorldRotation = mParent ? (mParent->rotation() * mLocalRotation).Normalized() : mLocalRotation;
        mRotationKnown = true;
    }
    return mWorldRotation;
}

void Transform::SetRotation(Quat q) {
    mLocalRotation = mParent ? (mParent->rotation().Inverse() * q).Normalized() : q.Normalized();
    MarkMoved();
}

Vec3 Transform::lossyScale() const {
    // A product per axis that ignores rotation, worked out at each call rather than cached.
    return mParent ? Vec3::Scale(mParent->lossyScale(), mLocalScale) : mLocalScale;
}

void Transform::RotateAround(Vec3 point, float degrees) {
    Quat q = Quat::AngleAxis(degrees, {0, 0, 1});
    // The offset must be taken before SetPosition moves the transform.
    Vec3 offset = position() - point;
    SetPosition(point + q * offset);
    SetRotation(q * rotation());
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    TransformPoints(&local, 1);
    return local;
}

void Transform::TransformPoints(Vec3* points, int count) const {
    // Each level scales, then rotates, then translates, from this transform up to the root. With
    // position (10, 0, 0), scale 2 and no rotation, the point (3, 0, 0) becomes (16, 0, 0).
    for (const Transform* t = this; t; t = t->mParent)
        for (int i = 0; i < count; ++i)
            points[i] = t->mLocalPosition + t->mLocalRotation * Vec3::Scale(t->mLocalScale, points[i]);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // The recursion undoes the outermost parent first, then each level in reverse: 16 − 10 = 6,
    // and 6 / 2 = 3.
    Vec3 p = mParent ? mParent->InverseTransformPoint(world) : world;
    Vec3 r = mLocalRotation.Inverse() * (p - mLocalPosition);
    // An axis scaled to nearly zero cannot be inverted and yields 0 instead of infinity.
    auto safe = [](float v) { return std::fabs(v) > 1e-8f ? 1.0f / v : 0.0f; };
    return {r.x * safe(mLocalScale.x), r.y * safe(mLocalScale.y), r.z * safe(mLocalScale.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == mParent || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a loop
    World::NoteSceneChange();
    // The world pose and active state must be read while the old parent is still linked.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    bool wasActive = gameObject()->activeInHierarchy();
    if (mParent) std::erase(mParent->mChildren, this);
    mParent = parent;
    if (mParent) mParent->mChildren.push_back(this);
    MarkMoved();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = mParent ? mParent->lossyScale() : Vec3::One();
        // A world scale of 3 under a parent scale of 2 gives a local 1.5. Under a parent scale
        // near zero the world value is kept.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
        mLocalScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        MarkMoved();
    }
    // Comes last, as the activation callbacks it may lead to should see the finished links and
    // pose.
    gameObject()->OnParentChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(mChildren.size())) return nullptr;
    return mChildren[index];
}

// Each part of the path is matched against direct children only, and the first living match is
// taken without going back to try a later one of the same name. An empty path gives null; a
// trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->mChildren) {
            if (c->gameObject()->name() == part && c->gameObject()->IsAlive()) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->mParent) t = t->mParent;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!mParent) return 0;
    auto& c = mParent->mChildren;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!mParent) return;
    World::NoteSceneChange();
    auto& c = mParent->mChildren;
    std::erase(c, this);
    // The index counts places after the removal: moving A to 1 in A, B, C gives B, A, C.
    // SetAsLastSibling relies on the clamp.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (mParent) SetSiblingIndex(static_cast<int>(mParent->mChildren.size()));
}

// A transform counts as a child of itself, which SetParent's loop check allows for.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->mParent)
        if (t == other) return true;
    return false;
}

}  // namespace engine
