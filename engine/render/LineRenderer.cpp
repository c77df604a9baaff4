/*
 * Stores a polyline and turns it into a strip of triangles with interpolated width and colour.
 * Draw takes the points in world space, drops repeats, measures the distance along the line, then
 * emits two vertices per point and two triangles per segment. Widths are world units, since the
 * sideways offset is added before the camera converts to device pixels.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
constexpr int kMaxPoints = 65536;
}

void LineRenderer::SetPositionCount(int count) { mPoints.resize(static_cast<size_t>(std::clamp(count, 0, kMaxPoints))); }

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index >= 0 && index < positionCount()) mPoints[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? mPoints[static_cast<size_t>(index)] : Vec3{};
}

void LineRenderer::SetPositions(std::vector<Vec3> points) {
    // Points past the limit are cut from the end.
    if (points.size() > static_cast<size_t>(kMaxPoints)) points.resize(kMaxPoints);
    mPoints = std::move(points);
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
    if (mWorldSpace || !transform()) return mPoints;
    std::vector<Vec3> out;
    out.reserve(mPoints.size());
    for (const Vec3& p : mPoints) out.push_back(transform()->TransformPoint(p));
    return out;
}

// Half of the wider end is added on each side in x and y: widths 0.1 and 0.4 add 0.2. Without
// points, it is an empty box at the transform's position.
Bounds LineRenderer::bounds() const {
    std::vector<Vec3> pts = WorldPoints();
    if (pts.empty()) return Bounds(transform() ? transform()->position() : Vec3{}, {});
    Bounds b(pts[0], {});
    for (const Vec3& p : pts) b.Encapsulate(p);
    float w = std::max(std::fabs(mStartWidth), std::fabs(mEndWidth));
    b.extents += Vec3{w * 0.5f, w * 0.5f, 0};
    return b;
}

void LineRenderer::Draw(RenderDevice& device, const Camera& camera) {
    std::vector<Vec3> raw = WorldPoints();
    // Repeated points have no direction; drop them.
    std::vector<Vec3> pts;
    // The distance is taken in x and y only, so a point that differs from the last kept one just
    // in z is dropped as well.
    pts.reserve(raw.size());
    for (const Vec3& p : raw)
        if (pts.empty() || (p - pts.back()).xy().SqrLength() > 1e-12f) pts.push_back(p);
    if (pts.size() < 2) return;

    std::vector<float> along(pts.size(), 0.0f);
    for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + (pts[i] - pts[i - 1]).xy().Length();
    float total = along.back() > 0 ? along.back() : 1.0f;

    std::vector<Vertex> verts;
    verts.reserve(pts.size() * 2);
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 dIn = i > 0 ? (pts[i] - pts[i - 1]).xy().Normalized() : Vec2{};
        Vec2 dOut = i + 1 < pts.size() ? (pts[i + 1] - pts[i]).xy().Normalized() : Vec2{};
        // An inner point uses the average of its two segment directions; an end point has only
        // one. On an exact reversal the two cancel, and the outgoing direction is used.
        Vec2 dir = (dIn + dOut).Normalized();
        if (dir.SqrLength() == 0) dir = dOut.SqrLength() > 0 ? dOut : dIn;
        Vec2 normal{-dir.y, dir.x};
        // Miter: keep the strip's width constant across the bend, limited on sharp turns.
        Vec2 segNormal = dOut.SqrLength() > 0 ? Vec2{-dOut.y, dOut.x} : Vec2{-dIn.y, dIn.x};
        // For a right-angle bend the dot product is about 0.707, so the offset grows by about
        // 1.41. The floor of 0.25 limits it to 4 times.
        float miter = 1.0f / std::max(0.25f, Vec2::Dot(normal, segNormal));
        float f = along[i] / total;
        float half = Lerp(mStartWidth, mEndWidth, f) * 0.5f * miter;
        Color32 c = Color32::From(Color::Lerp(mStartColor, mEndColor, f));
        Vec3 off{normal.x * half, normal.y * half, 0};
        // Point i owns vertices 2i and 2i + 1, on opposite sides of the line; the index loop
        // relies on this layout.
        verts.push_back({camera.WorldToDevicePoint(pts[i] + off), c, {f, 0}});
        verts.push_back({camera.WorldToDevicePoint(pts[i] - off), c, {f, 1}});
    }
    std::vector<int> idx;
    idx.reserve((pts.size() - 1) * 6);
    for (int i = 0; i + 1 < static_cast<int>(pts.size()); ++i) {
        int a = 2 * i;
        // The first segment gives triangles (0, 1, 3) and (0, 3, 2), which share the diagonal 0-3;
        // the next starts at vertex 2.
        idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    device.DrawGeometry(mTexture.get(), verts.data(), static_cast<int>(verts.size()), idx.data(),
                        static_cast<int>(idx.size()), mBlend);
}

}  // namespace engine
