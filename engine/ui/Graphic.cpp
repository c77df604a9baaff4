/*
 * Builds UI geometry in a graphic's own units and places it on the render device. DrawWith maps
 * the local origin and two axis ends through the transform and ToDevice, has the subclass fill a
 * mesh list through Populate, then places and tints every vertex and issues one draw per non-empty
 * mesh. The mesh and vertex lists are static and shared by all graphics, so Populate must not
 * start another draw. Raycast tests the pointer in that same local space.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace engine {

void UIMesh::AddQuad(const Vec2 pos[4], const Vec2 uv[4], Color color) {
    int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({pos[i], color, uv[i]});
    // Indices start at base, so several quads can share one mesh: the second quad uses 4, 5, 6, 4,
    // 6, 7.
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
}

void UIMesh::AddRect(Rect r, Color color, float u0, float v0, float u1, float v1) {
    const Vec2 pos[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    // Local y grows upward while v grows down the texture, so the bottom corners take v1 and the
    // top corners v0.
    const Vec2 uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    AddQuad(pos, uv, color);
}

UIMesh& UIMeshList::Add(std::shared_ptr<Texture> texture) {
    // Growing the vector moves the meshes, so a reference from an earlier Add must not be used
    // after this.
    if (mCount == mMeshes.size()) mMeshes.emplace_back();
    UIMesh& m = mMeshes[mCount++];
    m.texture = std::move(texture);
    m.vertices.clear();
    m.indices.clear();
    return m;
}

void UIMeshList::RemoveLast() {
    if (mCount == 0) return;
    mMeshes[--mCount].texture.reset();
}

void UIMeshList::Clear() {
    while (mCount > 0) RemoveLast();  // textures are not held past the draw
}

Vec2 UIDrawContext::ToDevice(Vec3 world) const {
    if (camera) return camera->WorldToDevicePoint(world);
    float h = device ? static_cast<float>(device->height()) : 0.0f;
    // Overlay y grows up from the bottom edge, device y down from the top: on a device 600 pixels
    // high, y 100 becomes 500.
    return {world.x, h - world.y};
}

void Graphic::SetRaycastTarget(bool on) {
    if (on == mRaycastTarget) return;
    mRaycastTarget = on;
    World::NoteSceneChange();
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const {
    Canvas* c = gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
    return c ? c->rootCanvas() : nullptr;
}

std::optional<Vec2> Graphic::ScreenToLocal(Vec2 screenPoint, const Camera* eventCamera) const {
    return UI::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, eventCamera);
}

bool Graphic::Raycast(Vec2 screenPoint, const Camera* eventCamera) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    auto local = ScreenToLocal(screenPoint, eventCamera);
    return local && rt->rect().Contains(*local);
}

void Graphic::DrawWith(const UIDrawContext& ctx) const {
    if (!ctx.device) return;
    // The chain of transforms is affine, and so are both projections: three points place every vertex.
    Transform* t = transform();
    Vec3 axes[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    t->TransformPoints(axes, 3);
    Vec2 o = ctx.ToDevice(axes[0]);
    Vec2 ex = ctx.ToDevice(axes[1]) - o;
    Vec2 ey = ctx.ToDevice(axes[2]) - o;
    // Set before Populate, which may read it through pixelScale; axis steps of length 2 and 4 give
    // 3.
    mPixelScale = (ex.Length() + ey.Length()) * 0.5f;
    // Storage kept from draw to draw; graphics draw one at a time.
    static UIMeshList meshes;
    static std::vector<Vertex> verts;
    meshes.Clear();
    Populate(meshes);
    Color tint = mTransitionColor;
    tint.a *= ctx.alpha;
    for (const UIMesh& m : meshes) {
        if (m.vertices.empty() || m.indices.empty()) continue;
        verts.clear();
        verts.reserve(m.vertices.size());
        for (const UIVertex& v : m.vertices)
            verts.push_back({o + ex * v.position.x + ey * v.position.y, Color32::From(v.color * tint), v.uv});
        ctx.device->DrawGeometry(m.texture.get(), verts.data(), static_cast<int>(verts.size()), m.indices.data(),
                                 static_cast<int>(m.indices.size()), BlendMode::Alpha);
    }
    meshes.Clear();
}

}  // namespace engine
