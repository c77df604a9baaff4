/*
 * Builds the table of states and trigger transitions behind an animation controller and answers
 * lookups in it. The adding methods return the controller itself so that calls chain; AddLoop and
 * AddOnce fill a state and hand it to AddState, which holds the checks. Transitions and the
 * default are stored by name and unchecked, so they may refer to states added later; Validate is
 * the pass to run once everything is in. Lookups are linear searches that take the first match.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

float AnimatorState::Length() const {
    // Leaving here when the rate is 0 keeps a zero divisor out of the division below; 12 frames at
    // 8 per second give 1.5 seconds.
    if (Holds()) return 0;
    return static_cast<float>(frameCount) / frameRate;
}

AnimatorController& AnimatorController::AddState(AnimatorState state) {
    if (state.name.empty() || state.name == kAnyState) {
        Log::Error("AnimatorController: a state needs a name other than \"*\"");
        return *this;
    }
    if (FindState(state.name)) {
        Log::Error("AnimatorController: state already exists: " + state.name);
        return *this;
    }
    if (state.frameCount < 0) state.frameCount = 0;
    // Written as a negated comparison so that NaN counts as bad too; like negative and infinite
    // rates it becomes 0, which makes the state hold its first frame.
    if (!(state.frameRate > 0) || !std::isfinite(state.frameRate)) state.frameRate = 0;
    // Has to come before the move below, which leaves the name in an unspecified state.
    if (mDefault.empty()) mDefault = state.name;
    mStates.push_back(std::move(state));
    return *this;
}

AnimatorController& AnimatorController::AddLoop(std::string name, int frameCount, float frameRate) {
    AnimatorState s;
    s.name = std::move(name);
    s.frameCount = frameCount;
    s.frameRate = frameRate;
    s.loop = true;
    return AddState(std::move(s));
}

AnimatorController& AnimatorController::AddOnce(std::string name, int frameCount, float frameRate, std::string next) {
    AnimatorState s;
    s.name = std::move(name);
    s.frameCount = frameCount;
    s.frameRate = frameRate;
    s.next = std::move(next);
    return AddState(std::move(s));
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string trigger, std::string to) {
    mTransitions.push_back({std::move(from), std::move(trigger), std::move(to)});
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
    mDefault = std::move(name);
    return *this;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const auto& s : mStates)
        if (s.name == name) return &s;
    return nullptr;
}

int AnimatorController::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < mStates.size(); ++i)
        if (mStates[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string* AnimatorController::FindTransition(std::string_view from, std::string_view trigger) const {
    for (const auto& t : mTransitions)
        if (t.from == from && t.trigger == trigger) return &t.to;
    for (const auto& t : mTransitions)
        if (t.from == kAnyState && t.trigger == trigger) return &t.to;
    return nullptr;
}

bool AnimatorController::HasTrigger(std::string_view trigger) const {
    for (const auto& t : mTransitions)
        if (t.trigger == trigger) return true;
    return false;
}

bool AnimatorController::Validate() const {
    bool ok = true;
    // A missing name clears ok but does not end the run, so one call logs them all and not just
    // the first.
    auto check = [&](const std::string& name, const std::string& where) {
        if (FindState(name)) return;
        Log::Warning("AnimatorController: " + where + " names a missing state: " + name);
        ok = false;
    };
    if (!mDefault.empty()) check(mDefault, "the default state");
    for (const auto& s : mStates)
        if (!s.next.empty()) check(s.next, "the next state of " + s.name);
    for (const auto& t : mTransitions) {
        if (t.from != kAnyState) check(t.from, "trigger " + t.trigger);
        check(t.to, "trigger " + t.trigger);
    }
    return ok;
}

}  // namespace engine
