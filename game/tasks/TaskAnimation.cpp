/*
 * Computes named animations from elapsed time and writes them straight to the object's transform.
 * Play picks the name and restarts the clock, Update advances it, and Apply derives the pose from
 * the time alone. Button animations loop until Stop or another Play; menu slides end by
 * themselves.
 */
#include "game/tasks/TaskAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
constexpr float kTwoPi = 6.2831853f;
}

// The slides are offsets from this position; without it Apply leaves them undone.
void TaskAnimation::Awake() {
    if (auto* rect = engine::RectTransform::Of(gameObject())) {
        mRestPosition = rect->anchoredPosition();
        mHaveRest = true;
    }
}

void TaskAnimation::Play(std::string_view name) {
    mPlaying = std::string(name);
    mTime = 0;
    if (mPlaying == "TaskMenuUp") gameObject()->SetActive(true);
    // Sets the starting pose at once, without waiting for the next Update.
    Apply();
}

void TaskAnimation::Stop() {
    mPlaying.clear();
    mTime = 0;
    transform()->SetLocalScale({1, 1, 1});
    transform()->SetLocalEulerAngles({0, 0, 0});
}

void TaskAnimation::Update() {
    if (mPlaying.empty()) return;
    // Unscaled time keeps the animation running while game time is slowed or paused.
    mTime += engine::Time::UnscaledDeltaTime();
    Apply();
}

void TaskAnimation::Apply() {
    auto* rect = engine::RectTransform::Of(gameObject());
    if (mPlaying == "TaskButtonCanAccept") {
        float s = 1.0f + 0.08f * std::sin(mTime * kTwoPi * 1.2f);
        transform()->SetLocalScale({s, s, 1});
    } else if (mPlaying == "TaskButtonWaitForAward") {
        // In each 1.4 s cycle the button swings twice within 0.6 s, fading from 12 degrees to
        // none, then rests for 0.8 s.
        float phase = std::fmod(mTime, 1.4f);
        float angle = phase < 0.6f ? 12.0f * std::sin(phase / 0.6f * kTwoPi * 2) * (1 - phase / 0.6f) : 0.0f;
        transform()->SetLocalEulerAngles({0, 0, angle});
        float s = 1.0f + 0.05f * std::sin(mTime * kTwoPi);
        transform()->SetLocalScale({s, s, 1});
    } else if (mPlaying == "TaskMenuUp" || mPlaying == "TaskMenuDown") {
        if (!rect || !mHaveRest) return;
        float t = std::clamp(mTime / kSlideTime, 0.0f, 1.0f);
        bool up = mPlaying == "TaskMenuUp";
        float k = up ? engine::Ease::Evaluate(engine::Ease::OutBack, t) : engine::Ease::Evaluate(engine::Ease::InBack, t);
        // Up runs from -1100 to 0 and down from 0 to -1100.
        float offset = up ? (1 - k) * -kSlideDistance : k * -kSlideDistance;
        rect->SetAnchoredPosition({mRestPosition.x, mRestPosition.y + offset});
        if (t >= 1) {
            std::string done = mPlaying;
            mPlaying.clear();
            if (done == "TaskMenuDown") {
                // Put back before hiding, so the menu is in place if it is next shown without a
                // slide.
                rect->SetAnchoredPosition(mRestPosition);
                gameObject()->SetActive(false);
            }
        }
    }
}

}  // namespace game
