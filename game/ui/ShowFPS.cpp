/*
 * Counts frames until at least a second of unscaled time has passed, then stores their average
 * rate in mLastFps, which stands until the next such window closes. Counting goes on while the
 * read-out is hidden, so it has a current figure when it is switched on again. Start scales the
 * font to the camera's width.
 */
#include "game/ui/ShowFPS.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugOverlay.h"

namespace game {

std::string ShowFPS::Label(int size, int64_t fps) {
    return "<size=" + std::to_string(size) + ">fps: " + std::to_string(fps) + "</size>";
}

engine::Color ShowFPS::LabelColor(int64_t fps) {
    if (fps > 50) return {0, 1, 0, 1};
    if (fps <= 40) return {1, 0, 0, 1};
    return {1, 0.92f, 0.016f, 1};
}

void ShowFPS::Start() {
    const engine::Camera* cam = engine::Camera::main();
    float w = cam ? static_cast<float>(cam->pixelWidth()) : 480.0f;
    float h = cam ? static_cast<float>(cam->pixelHeight()) : 0.0f;
    // Sizes are laid out for a width of 480: at 960 pixels k is 2 and the font size 40. Without a
    // camera k is 1.
    float k = w / 480.0f;
    fontSize = static_cast<int>(k * 20);
    rect = {0, h - 1.5f * static_cast<float>(fontSize), 100 * k, 50 * k};
    engine::DebugOverlay::SetFontSize(fontSize);
}

void ShowFPS::Update() {
    if (engine::Input::GetKeyDown(kToggleKey)) {
        mShown = !mShown;
        // Update returns early while hidden, so the old text has to be removed here.
        if (!mShown) engine::DebugOverlay::SetText("");
    }
    ++mFrameCount;
    // Frames over the clock the frames run on: real time in a window, the fixed step when headless.
    auto now = static_cast<int64_t>(std::llround(engine::Time::UnscaledElapsed() * 1000.0));
    if (mLastFrameTime < 0) mLastFrameTime = now;
    if (now - mLastFrameTime >= 1000) {
        // Divides by the real length of the window, which can run past a second: 90 frames in 1500
        // ms give 60. The fraction is dropped.
        mLastFps = static_cast<int64_t>(static_cast<double>(mFrameCount) / (static_cast<double>(now - mLastFrameTime) / 1000.0));
        mFrameCount = 0;
        mLastFrameTime = now;
    }
    if (!mShown) return;
    engine::DebugOverlay::SetColor(LabelColor(mLastFps));
    engine::DebugOverlay::SetText(Label(fontSize, mLastFps));
}

void ShowFPS::OnDisable() {
    if (mShown) engine::DebugOverlay::SetText("");
}

}  // namespace game
