/*
 * Maps points of an orthographic view between world, viewport, screen and device space, and keeps
 * one shared list of enabled cameras. World and screen points convert by way of viewport space, so
 * the camera's position, rotation and size enter only in the world/viewport pair. The list holds
 * plain pointers in enabling order; OnEnable adds to it, and both OnDisable and the destructor
 * erase from it, so lookups do not meet a destroyed camera.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cams;
    return cams;
}

}  // namespace

Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::SetOrthographicSize(float s) {
    // The floor keeps the view height above zero, since WorldToViewportPoint divides by it. A NaN
    // fails the comparison and becomes 1e-4 too.
    const float size = s > 1e-4f ? s : 1e-4f;
    if (size == mOrthographicSize) return;
    mOrthographicSize = size;
    World::NoteSceneChange();
}

void Camera::OnEnable() {
    transform()->CountMovesAsSceneChanges();
    // Enabling twice must not list the camera twice, or allCameras would return it twice.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

// "First" means enabled earliest; depth plays no part here.
Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->IsAlive() && c->CompareTag("MainCamera")) return c;
    for (Camera* c : Enabled())
        if (c->IsAlive()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    allCameras(out);
    return out;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : Enabled())
        if (c->IsAlive()) out.push_back(c);
    // Stable by depth, without the scratch memory of std::stable_sort: there are one or two.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->mDepth < out[j - 1]->mDepth; --j) std::swap(out[j], out[j - 1]);
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight())); }

// With half extents (9.6, 4.8), a camera-local point (4.8, 0, 10) gives x = 4.8 / 19.2 + 0.5 =
// 0.75, y = 0.5 and z = 10. ViewportToWorldPoint undoes these steps in reverse order.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Transform* t = transform();
    Vec3 local = t->rotation().Inverse() * (world - t->position());
    Vec2 h = halfExtents();
    return {local.x / (2 * h.x) + 0.5f, local.y / (2 * h.y) + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    Transform* t = transform();
    Vec2 h = halfExtents();
    Vec3 local{(v.x - 0.5f) * 2 * h.x, (v.y - 0.5f) * 2 * h.y, v.z};
    return t->position() + t->rotation() * local;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    return {s.x / static_cast<float>(std::max(1, pixelWidth())), s.y / static_cast<float>(std::max(1, pixelHeight())),
            s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vec2 Camera::WorldToDevicePoint(Vec3 world) const {
    Vec3 s = WorldToScreenPoint(world);
    // Flips y: on a 720-pixel-high output, screen y 700 becomes device y 20.
    return {s.x, static_cast<float>(pixelHeight()) - s.y};
}

Camera::Ray Camera::ScreenPointToRay(Vec3 screen) const {
    Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, 0});
    return {origin, transform()->forward().Normalized()};
}

}  // namespace engine
