#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// An orthographic camera looking along +z (so a smaller z is nearer). Screen points are pixels with the
// origin at the bottom-left of the output; viewport points run 0..1 over it. A screen or viewport
// point's z is the distance in front of the camera, as in world z − camera z.
class Camera : public Behaviour {
public:
    ~Camera() override;

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when there is none.
    static Camera* main();
    static std::vector<Camera*> allCameras();  // enabled ones, by depth
    static void allCameras(std::vector<Camera*>& out);  // the same into `out`, reusing its storage

    float orthographicSize() const { return mOrthographicSize; }  // half the view height, world units
    void SetOrthographicSize(float s);
    Color backgroundColor() const { return mBackground; }
    void SetBackgroundColor(Color c) { mBackground = c; }
    // Cameras draw in ascending depth; the lowest clears the frame.
    float depth() const { return mDepth; }
    void SetDepth(float d) { mDepth = d; }
    // Layers this camera draws (bit per layer).
    uint32_t cullingMask() const { return mCullingMask; }
    void SetCullingMask(uint32_t mask) { mCullingMask = mask; }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height of the output
    // Half extents of the view in world units.
    Vec2 halfExtents() const { return {mOrthographicSize * aspect(), mOrthographicSize}; }

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    // Device pixels (origin top-left), what renderers hand to the RenderDevice.
    Vec2 WorldToDevicePoint(Vec3 world) const;

    struct Ray {
        Vec3 origin;
        Vec3 direction;  // unit
    };
    // From the camera's plane through a screen point, along the view direction.
    Ray ScreenPointToRay(Vec3 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float mOrthographicSize = 4.8f;
    Color mBackground{0.02f, 0.05f, 0.12f, 1.0f};
    float mDepth = 0;
    uint32_t mCullingMask = 0xFFFFFFFFu;
};

}  // namespace engine
