#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace game {

// A frame-rate read-out in the top-left corner, for the developer; F3 shows and hides it.
class ShowFPS : public engine::Behaviour {
public:
    static constexpr engine::KeyCode kToggleKey = engine::KeyCode::F3;
    static inline int64_t mLastFps = 0;
    // Whether the read-out made for a run starts shown (a command-line switch).
    static inline bool sShowAtStart = false;

    bool mShown = true;
    engine::Rect rect;
    int fontSize = 20;
    int64_t mFrameCount = 0;
    int64_t mLastFrameTime = -1;  // milliseconds; none before the first frame

    // "<size=20>fps: 60</size>" and its colour: green above 50, red at 40 or less, yellow between.
    static std::string Label(int fontSize, int64_t fps);
    static engine::Color LabelColor(int64_t fps);

    void Start() override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace game
