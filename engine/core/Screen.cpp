/*
 * Fits the game's frame into the output and converts output points to frame coordinates. Changes
 * of size, range or held shape all end in Refit, which recomputes the frame from the stored
 * settings.
 */
#include "engine/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Screen::SetSize(int w, int h) {
    if (w <= 0 || h <= 0) return;
    sOutputWidth = w;
    sOutputHeight = h;
    Refit();
}

void Screen::SetAspectRange(float narrowest, float widest) {
    // A range that fails this becomes 0, 0, which allows any shape.
    const bool valid = std::isfinite(narrowest) && std::isfinite(widest) && narrowest > 0 && widest >= narrowest;
    sNarrowest = valid ? narrowest : 0;
    sWidest = valid ? widest : 0;
    Refit();
}

Rect Screen::FitFrame(int w, int h, float narrowest, float widest) {
    Rect whole{0, 0, static_cast<float>(w), static_cast<float>(h)};
    // Written as negated comparisons so that NaN is caught as well.
    if (w <= 0 || h <= 0 || !(narrowest > 0) || !(widest >= narrowest)) return whole;
    const float aspect = whole.w / whole.h;
    if (aspect > widest) {
        // Too wide: bars left and right. Whole pixels keep the frame's edges sharp.
        const float fw = std::max(1.0f, std::round(whole.h * widest));
        return {std::floor((whole.w - fw) * 0.5f), 0, fw, whole.h};
    }
    if (aspect < narrowest) {
        const float fh = std::max(1.0f, std::round(whole.w / narrowest));
        return {0, std::floor((whole.h - fh) * 0.5f), whole.w, fh};
    }
    return whole;
}

void Screen::HoldShape() {
    // The old hold is dropped first, so that the new shape comes from the output and range, not
    // from the previous hold.
    sHeld = 0;
    Refit();
    sHeld = static_cast<float>(sWidth) / static_cast<float>(sHeight);
}

void Screen::ReleaseShape() {
    sHeld = 0;
    Refit();
}

void Screen::Refit() {
    // A held shape serves as both limits, so a range set meanwhile shows only after ReleaseShape.
    sFrame = sHeld > 0 ? FitFrame(sOutputWidth, sOutputHeight, sHeld, sHeld)
                       : FitFrame(sOutputWidth, sOutputHeight, sNarrowest, sWidest);
    sWidth = static_cast<int>(sFrame.w);
    sHeight = static_cast<int>(sFrame.h);
}

Vec2 Screen::OutputToScreen(Vec2 output) {
    // With a frame at y = 200 and 1200 high, output y 200 maps to 1200 and 1400 to 0.
    return {output.x - sFrame.x, sFrame.y + sFrame.h - output.y};
}

bool Screen::InFrame(Vec2 output) {
    return output.x >= sFrame.x && output.x < sFrame.x + sFrame.w && output.y >= sFrame.y &&
           output.y < sFrame.y + sFrame.h;
}

}  // namespace engine
