/*
 * Keeps one shared text with its style and draws it as a shadowed block on a translucent box.
 * Setters only record values; the layout is rebuilt in Draw when the text or font size has marked
 * it dirty.
 */
#include "engine/render/DebugOverlay.h"

#include <algorithm>

#include "engine/render/RenderDevice.h"
#include "engine/render/TextLayout.h"

namespace engine {
namespace {

struct State {
    std::string text;
    int size = 16;
    Color color{1, 1, 1, 1};
    TextLayout layout;
    bool dirty = true;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void DebugOverlay::SetText(std::string_view text) {
    if (S().text == text) return;
    S().text = std::string(text);
    S().dirty = true;
}

const std::string& DebugOverlay::text() { return S().text; }

void DebugOverlay::SetFontSize(int size) {
    S().size = std::clamp(size, 6, 96);
    S().dirty = true;
}

// Colour is handed over at draw time, so the layout stays valid.
void DebugOverlay::SetColor(Color c) { S().color = c; }

void DebugOverlay::Draw(RenderDevice& device) {
    auto& s = S();
    if (s.text.empty() || !device.drawsPixels()) return;
    if (s.dirty) {
        TextSettings t;
        t.style.size = s.size;
        // Leaves 8 pixels on either side of the text.
        t.wrapWidth = static_cast<float>(std::max(1, device.width() - 16));
        s.layout = TextLayout::Build(s.text, t);
        s.dirty = false;
    }
    // A 100x20 layout gives a box spanning x 4..112 and y 4..28 around text at x 8..108 and y
    // 6..26.
    device.FillRect({4, 4, s.layout.size.x + 8, s.layout.size.y + 4}, {0, 0, 0, 0.45f});
    s.layout.Draw(device, {9, 7}, {0, 0, 0, 0.8f});  // shadow
    s.layout.Draw(device, {8, 6}, s.color);
}

}  // namespace engine
