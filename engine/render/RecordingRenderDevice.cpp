/*
 * Turns draws into self-contained records, with the geometry copied and the current clip stored,
 * so they can be examined after the caller's buffers are gone.
 */
#include "engine/render/RecordingRenderDevice.h"

#include <algorithm>
#include <limits>

#include "engine/render/Texture.h"

namespace engine {

Rect RecordingRenderDevice::Call::BoundingBox() const {
    if (vertices.empty()) return {};
    // The box starts inside out so that the first vertex sets all four edges; (2, 3) and (5, 7)
    // give {2, 3, 3, 4}.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void RecordingRenderDevice::BeginFrame(Color clear) {
    mCalls.clear();
    mClip.reset();
    mClear = clear;
    ++mFrames;
}

void RecordingRenderDevice::DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                                         const int* indices, int indexCount, BlendMode blend) {
    Call c{texture, texture ? texture->name() : std::string(), {}, {}, blend, mClip};
    // Null or empty input leaves the list empty, yet the call is still recorded.
    if (vertices && vertexCount > 0) c.vertices.assign(vertices, vertices + vertexCount);
    if (indices && indexCount > 0) c.indices.assign(indices, indices + indexCount);
    mCalls.push_back(std::move(c));
}

}  // namespace engine
