#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Camera;
class Canvas;
class RenderDevice;

// The UI's frame work: in the input phase (after Input) it fits the canvases and runs the event
// system; after the world it draws the overlay canvases; world canvases draw themselves in the world
// pass through the same walk. Installed when the first canvas or event system appears; removed at
// engine shutdown.
class UISystem {
public:
    static constexpr int kInputOrder = 100;
    static constexpr int kOverlayOrder = 100;

    static void EnsureInstalled();
    static bool IsInstalled();

    // Draws a root canvas: elements in hierarchy order, parents first, with CanvasGroup alpha and
    // RectMask2D clipping. `camera` null = overlay coordinates.
    static void DrawCanvas(const Canvas& canvas, RenderDevice& device, const Camera* camera);
    // Appends the graphics of a root canvas under the screen point, topmost first.
    static void RaycastCanvas(const Canvas& canvas, Vec2 screenPoint, std::vector<RaycastResult>& out);
    static void DrawOverlays(RenderDevice& device);

private:
    static void Shutdown();
};

}  // namespace engine
