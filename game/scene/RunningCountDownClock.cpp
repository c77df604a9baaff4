/*
 * Runs a countdown on frame deltas. StartCountDown or AddTime sets the time and clears the stop
 * flag; Update then subtracts the delta until the time runs out. Text and per-second callback
 * change only when the truncated second does.
 */
#include "game/scene/RunningCountDownClock.h"

#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "game/ui/H.h"

namespace game {

namespace {

// Whole seconds, truncated, kept inside the int range.
int WholeSeconds(float t) {
    // The negated test sends NaN here too; casting it to int would be undefined.
    if (!(t > 0)) return 0;
    // INT_MAX as a float rounds up to 2^31, so whatever passes this test fits an int.
    if (t >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(t);
}

float Checked(float time) {
    if (std::isfinite(time)) return time;
    engine::Log::Error("RunningCountDownClock:Time is not a number");
    return 0;
}

}  // namespace

void RunningCountDownClock::StartCountDown(float time, std::function<void()> finishAction,
                                           std::function<void(float)> perSecondAction) {
    mTime = Checked(time);
    mFinishAction = std::move(finishAction);
    mPerSecondAction = std::move(perSecondAction);
    mStopped = false;
}

void RunningCountDownClock::AddTime(float time) {
    mTime += Checked(time);
    mStopped = false;
}

void RunningCountDownClock::Update() {
    if (mStopped || mTime <= 0) return;
    float dt = engine::Time::DeltaTime();
    if (mTime - dt <= 0) {
        if (mFinishAction) mFinishAction();
        mTime = 0;
        mStopped = true;
        RefreshText();
        return;
    }
    int before = WholeSeconds(mTime);
    mTime -= dt;
    // With 3.02 left and a 0.05 delta, 3 becomes 2: the callback gets 2.97, not 2.
    if (WholeSeconds(mTime) != before) {
        RefreshText();
        if (mPerSecondAction) mPerSecondAction(mTime);
    }
}

void RunningCountDownClock::RefreshText() {
    if (engine::TextMesh* text = m_TimeText.get()) text->SetText(H::GetTimeString(WholeSeconds(mTime)));
}

}  // namespace game
