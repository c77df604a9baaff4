#pragma once
#include "engine/core/Math.h"

namespace engine {

// The size of the game's frame in pixels, and where that frame lies in the output (the window's
// drawable area, or the headless image). An output whose shape lies outside the allowed range shows
// the largest centred frame of the nearest allowed shape, with bars around it; every other part of the
// engine (cameras, canvases, input) sees only the frame.
class Screen {
public:
    static int width() { return sWidth; }
    static int height() { return sHeight; }
    // The output's size; the frame follows it.
    static void SetSize(int w, int h);
    static int outputWidth() { return sOutputWidth; }
    static int outputHeight() { return sOutputHeight; }

    // Narrowest and widest frame shape (width / height) the game lays out; 0, 0 allows any shape.
    static void SetAspectRange(float narrowest, float widest);
    static float narrowestAspect() { return sNarrowest; }
    static float widestAspect() { return sWidest; }

    // Keeps the frame at the shape the output gives it now (within the range) until the next call or
    // ReleaseShape: an output resized meanwhile shows that shape, letterboxed.
    static void HoldShape();
    static void ReleaseShape();

    // The frame in output pixels, origin top-left.
    static Rect frameRect() { return sFrame; }
    static bool isLetterboxed() { return sWidth != sOutputWidth || sHeight != sOutputHeight; }
    // Output pixels (origin top-left) to screen pixels (origin bottom-left of the frame); points in the
    // bars land outside 0..width × 0..height.
    static Vec2 OutputToScreen(Vec2 output);
    static bool InFrame(Vec2 output);

    // The frame of an output of w × h for a shape range (pure; what SetSize applies).
    static Rect FitFrame(int w, int h, float narrowest, float widest);

    static constexpr int kReferenceWidth = 640;
    static constexpr int kReferenceHeight = 960;

private:
    static void Refit();
    static inline int sWidth = kReferenceWidth;
    static inline int sHeight = kReferenceHeight;
    static inline int sOutputWidth = kReferenceWidth;
    static inline int sOutputHeight = kReferenceHeight;
    static inline float sNarrowest = 0;
    static inline float sWidest = 0;
    static inline float sHeld = 0;  // width / height of a held shape; 0: none
    static inline Rect sFrame{0, 0, kReferenceWidth, kReferenceHeight};
};

}  // namespace engine
