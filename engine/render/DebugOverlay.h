#pragma once
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class RenderDevice;

// A few lines of diagnostics drawn over everything, at the top-left of the screen.
class DebugOverlay {
public:
    // Replaces the text ("" hides it). Rich text tags are honoured.
    static void SetText(std::string_view text);
    static const std::string& text();
    static void SetFontSize(int size);
    static void SetColor(Color c);
    // Called by the render system after the overlays.
    static void Draw(RenderDevice& device);
};

}  // namespace engine
