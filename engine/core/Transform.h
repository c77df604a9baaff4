#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

// Position, rotation and scale relative to the parent, with world-space queries. The world position
// and rotation are kept once worked out, until this transform or one above it changes.
class Transform : public Component {
public:
    Vec3 localPosition() const { return mLocalPosition; }
    void SetLocalPosition(Vec3 p) {
        mLocalPosition = p;
        MarkMoved();
    }
    Quat localRotation() const { return mLocalRotation; }
    void SetLocalRotation(Quat q) {
        mLocalRotation = q.Normalized();
        MarkMoved();
    }
    Vec3 localEulerAngles() const { return mLocalRotation.ToEuler(); }
    void SetLocalEulerAngles(Vec3 e) {
        mLocalRotation = Quat::Euler(e);
        MarkMoved();
    }
    Vec3 localScale() const { return mLocalScale; }
    void SetLocalScale(Vec3 s) {
        mLocalScale = s;
        MarkMoved();
    }

    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().ToEuler(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    Vec3 lossyScale() const;

    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    void Rotate(Vec3 eulerDelta) { SetLocalRotation(mLocalRotation * Quat::Euler(eulerDelta)); }
    // Turns about the world z axis through a point, degrees counter-clockwise.
    void RotateAround(Vec3 point, float degrees);

    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

    Vec3 TransformPoint(Vec3 local) const;
    // TransformPoint of each of `count` points in place, in one walk up the parents.
    void TransformPoints(Vec3* points, int count) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

    Transform* parent() const { return mParent; }
    // Keeps the world pose by default, like the engine the game was written for.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(mChildren.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return mChildren; }
    // Finds a descendant by name or by a path of names separated by "/".
    Transform* Find(std::string_view path) const;
    Transform* root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* other) const;
    // The UI rectangle kept beside this transform, or null; found without searching the components,
    // as layout and hit tests ask for it at every element of every frame.
    RectTransform* rectTransform() const { return mRect; }
    // Moves of this transform count as scene changes (World::SceneVersion) even without a UI
    // rectangle: a camera's pose decides what lies under a screen point.
    void CountMovesAsSceneChanges() { mMovesCount = true; }
    // Changes whenever the world pose may have changed (this transform or one above it moved,
    // turned, scaled or changed parent): what is worked out from the pose can be kept until then.
    uint64_t poseVersion() const { return mPoseVersion; }

    ~Transform() override;

private:
    friend class GameObject;
    friend class World;
    friend class RectTransform;
    // The pose changed: this transform's and every descendant's world values are worked out anew.
    void MarkMoved();
    Vec3 mLocalPosition;
    Quat mLocalRotation;
    Vec3 mLocalScale = Vec3::One();
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    RectTransform* mRect = nullptr;  // set and cleared by the RectTransform itself
    bool mMovesCount = false;
    uint64_t mPoseVersion = 0;
    mutable Vec3 mWorldPosition;
    mutable Quat mWorldRotation;
    mutable bool mPositionKnown = false;
    mutable bool mRotationKnown = false;
};

}  // namespace engine
