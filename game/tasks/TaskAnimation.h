#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// The named animations of the task button and the task menu, played on the object they sit on:
// "TaskButtonCanAccept" (a steady pulse), "TaskButtonWaitForAward" (a wobble), "TaskMenuUp" (the
// menu slides up into place) and "TaskMenuDown" (it slides away and is hidden).
class TaskAnimation : public engine::Behaviour {
public:
    static constexpr float kSlideTime = 0.35f;
    static constexpr float kSlideDistance = 1100.0f;  // reference pixels below its place

    void Play(std::string_view name);
    void Stop();
    const std::string& Playing() const { return mPlaying; }

    void Awake() override;
    void Update() override;

private:
    void Apply();

    std::string mPlaying;
    float mTime = 0;
    engine::Vec2 mRestPosition{0, 0};
    bool mHaveRest = false;
};

}  // namespace game
