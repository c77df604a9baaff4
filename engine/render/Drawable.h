#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace engine {

class Camera;
class RenderDevice;

// Base of everything drawn in the world (sprites, lines, world text, particles). It is in the draw
// list while it is enabled and its object is active in the hierarchy. Draw order, back to front:
// larger world z first (farther), then lower sortingOrder, then creation order.
class Drawable : public Component {
public:
    Drawable();
    ~Drawable() override;

    bool enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    int sortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int order);
    // In the draw list now.
    bool isRegistered() const { return mRegistered; }
    // Seen by a camera in the last rendered frame.
    bool isVisible() const { return mVisible; }

    // World-space box around what is drawn.
    virtual Bounds bounds() const = 0;
    // Draws in device pixels; the camera converts world points (Camera::WorldToDevicePoint).
    virtual void Draw(RenderDevice& device, const Camera& camera) = 0;
    // Depth used for sorting: the world z of the transform by default.
    virtual float sortDepth() const;

    uint64_t creationIndex() const { return mCreationIndex; }

    // Called with true when a camera starts seeing it and false when no camera does any more.
    int AddVisibilityListener(std::function<void(bool visible)> listener);
    void RemoveVisibilityListener(int id);

    // The draw list (unsorted), and the back-to-front order.
    static const std::vector<Drawable*>& All();
    static bool DrawsBefore(const Drawable* a, const Drawable* b);
    static void SortBackToFront(std::vector<Drawable*>& list);

    // The render pass reports visibility here.
    void SetVisible(bool visible);

protected:
    void OnAttach() override;
    void OnHierarchyActiveChanged(bool active) override;
    void OnBeforeDestroy() override;

private:
    void Refresh();
    void Unregister();
    bool mEnabled = true;
    bool mRegistered = false;
    bool mVisible = false;
    bool mDestroying = false;
    bool mHierarchyActive = false;
    int mSortingOrder = 0;
    uint64_t mCreationIndex;
    struct Listener {
        int id;
        std::function<void(bool)> fn;
    };
    std::vector<Listener> mListeners;
    int mNextListener = 1;
};

}  // namespace engine
