#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TextMesh;
}

namespace game {

// Counts a time down, shows it as a clock text and reports each whole second and the end.
class RunningCountDownClock : public engine::Behaviour {
public:
    engine::Ptr<engine::TextMesh> m_TimeText;  // may be absent

    float mTime = 0;
    bool mStopped = true;
    std::function<void()> mFinishAction;
    std::function<void(float)> mPerSecondAction;

    void StartCountDown(float time, std::function<void()> finishAction, std::function<void(float)> perSecondAction);
    float Time() const { return mTime; }
    // Adds time and runs again (also after the end).
    void AddTime(float time);
    void StopTime() { mStopped = true; }

    void Update() override;

private:
    void RefreshText();
};

}  // namespace game
