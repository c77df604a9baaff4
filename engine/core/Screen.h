#pragma once

namespace engine {

// The size of the game's output in pixels (the window's drawable area, or the headless frame).
class Screen {
public:
    static int width() { return sWidth; }
    static int height() { return sHeight; }
    static void SetSize(int w, int h) {
        if (w > 0 && h > 0) {
            sWidth = w;
            sHeight = h;
        }
    }
    static constexpr int kReferenceWidth = 640;
    static constexpr int kReferenceHeight = 960;

private:
    static inline int sWidth = kReferenceWidth;
    static inline int sHeight = kReferenceHeight;
};

}  // namespace engine
