/*
 * Steps state-based frame animations and hands the frame numbers to a target. Enabled animators
 * sit in one shared registry, and a hook in the Tweens phase calls Advance on them: it takes a
 * trigger, adds the time, follows finished states to their next ones and shows the frame. States
 * are entered through Enter, and frames reach the target through Show. Listeners and targets are
 * called in the middle of this and may call back into the animator, so the current state is looked
 * up again after such calls.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Chained next states of zero length could otherwise cycle for ever within one frame.
constexpr int kMaxHopsPerStep = 16;
// Frame boundaries are multiples of 1/rate that float sums of frame times miss by a hair.
constexpr float kFrameSlack = 1e-4f;

struct AnimatorRegistry {
    std::vector<Ptr<Animator>> animators;
    bool hooked = false;
};

AnimatorRegistry& Reg() {
    static AnimatorRegistry registry;
    return registry;
}

void StepAll() {
    // A copy, as entering a state may enable or disable animators; its storage is kept.
    static std::vector<Ptr<Animator>> list;
    list.assign(Reg().animators.begin(), Reg().animators.end());
    for (auto& p : list) {
        // An animator earlier in the list may have destroyed or disabled this one in the same
        // pass.
        Animator* a = p.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Advance(a->ignoresTimeScale() ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
    list.clear();
    std::erase_if(Reg().animators, [](const Ptr<Animator>& p) { return !p; });
}

void Hook() {
    auto& r = Reg();
    if (r.hooked) return;
    r.hooked = true;
    // After the tweens: both run after the frame's game code and before the late updates.
    Engine::AddHook(Engine::Phase::Tweens, 10, [] { StepAll(); });
    Engine::AddHook(Engine::Phase::Shutdown, 10, [] { Reg().animators.clear(); });
}

void Unregister(const Animator* a) {
    std::erase_if(Reg().animators, [a](const Ptr<Animator>& p) { return !p || p.get() == a; });
}

int FrameAt(const AnimatorState& s, float time) {
    if (s.frameCount <= 0) return -1;
    if (s.Holds()) return 0;
    double f = std::floor(static_cast<double>(time) * s.frameRate + kFrameSlack);
    if (!(f > 0)) return 0;
    if (s.loop) return static_cast<int>(std::fmod(f, s.frameCount));
    return static_cast<int>(std::min<double>(f, s.frameCount - 1));
}

}  // namespace

Animator::~Animator() { Unregister(this); }

void Animator::OnEnable() {
    Hook();
    auto& list = Reg().animators;
    // Entered twice, an animator would advance twice a frame.
    if (std::none_of(list.begin(), list.end(), [this](const Ptr<Animator>& p) { return p.get() == this; }))
        list.emplace_back(this);
}

void Animator::OnDisable() { Unregister(this); }

const AnimatorState* Animator::Current() const {
    if (!mController || mIndex < 0) return nullptr;
    const auto& states = mController->states();
    return static_cast<size_t>(mIndex) < states.size() ? &states[mIndex] : nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    mController = std::move(controller);
    // Triggers and state belong to the old controller. If the new one is null or its default state
    // is not found, the animator is left with no state and not playing.
    mTriggers.clear();
    mIndex = -1;
    mState.clear();
    mFrame = -1;
    mPlaying = false;
    if (!mController) return;
    mController->Validate();
    int index = mController->IndexOf(mController->defaultState());
    if (index >= 0) Enter(index, 0);
}

void Animator::SetTarget(AnimatorTarget* target) {
    mOwnedTarget.reset();
    mTargetAlive.reset();
    mTarget = nullptr;
    mTargetGiven = false;
    if (target) {
        auto* object = dynamic_cast<Object*>(target);
        if (!object) {
            Log::Error("Animator.SetTarget: the target is not a scene object; hand it over as a shared pointer");
            return;
        }
        mTarget = target;
        // The flag tells when the object is destroyed, as the raw pointer cannot.
        mTargetAlive = object->AliveFlag();
        mTargetGiven = true;
    }
    // Forced, so a new target gets the current frame at once, even though the number has not
    // changed.
    Show(true);
}

void Animator::SetTarget(std::shared_ptr<AnimatorTarget> target) {
    mTargetAlive.reset();
    mTarget = nullptr;
    mOwnedTarget = std::move(target);
    mTargetGiven = static_cast<bool>(mOwnedTarget);
    Show(true);
}

AnimatorTarget* Animator::Target() const {
    if (mOwnedTarget) return mOwnedTarget.get();
    // A given target that was destroyed yields null; the search through the components is only for
    // animators that were given none.
    if (mTargetGiven) return mTargetAlive && *mTargetAlive ? mTarget : nullptr;
    if (!gameObject()) return nullptr;
    for (const auto& c : gameObject()->components())
        if (auto* t = dynamic_cast<AnimatorTarget*>(c.get()); t && c->IsAlive()) return t;
    return nullptr;
}

void Animator::Play(std::string_view state) {
    if (!mController) {
        Log::Warning("Animator.Play: no controller");
        return;
    }
    int index = mController->IndexOf(state);
    if (index < 0) {
        Log::Warning("Animator.Play: no state named " + std::string(state));
        return;
    }
    // A state that ran to its end still counts as playing, so this call does not restart it; the
    // overload with a time does.
    if (index == mIndex && mPlaying) return;
    Enter(index, 0);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!mController) {
        Log::Warning("Animator.Play: no controller");
        return;
    }
    int index = mController->IndexOf(state);
    if (index < 0) {
        Log::Warning("Animator.Play: no state named " + std::string(state));
        return;
    }
    if (!std::isfinite(normalizedTime) || normalizedTime < 0) normalizedTime = 0;
    const AnimatorState& s = mController->states()[index];
    // A looping state may start beyond its first run: 2.25 with a length of 2 seconds becomes 4.5
    // seconds, which Wrap splits into 2 loops and 0.5 seconds.
    if (!s.loop) normalizedTime = std::min(normalizedTime, 1.0f);
    Enter(index, normalizedTime * s.Length());
}

void Animator::Stop() {
    // Triggers stay set, but Advance does not look at them until Play starts a state again.
    mPlaying = false;
    mTime = 0;
    mLoops = 0;
    if (Current()) Show(true);
}

void Animator::SetTrigger(std::string_view trigger) {
    if (!mController || !mController->HasTrigger(trigger)) {
        Log::Warning("Animator.SetTrigger: no trigger named " + std::string(trigger));
        return;
    }
    if (!IsTriggerSet(trigger)) mTriggers.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
    std::erase_if(mTriggers, [trigger](const std::string& t) { return t == trigger; });
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return std::find(mTriggers.begin(), mTriggers.end(), trigger) != mTriggers.end();
}

float Animator::NormalizedTime() const {
    const AnimatorState* s = Current();
    if (!s || s->Holds()) return 0;
    float length = s->Length();
    // A state of no length is finished as soon as it is entered; this also avoids dividing by
    // zero.
    if (length <= 0) return 1;
    if (s->loop) return static_cast<float>(mLoops + mTime / length);
    return std::min(1.0f, mTime / length);
}

void Animator::Enter(int index, float time) {
    const AnimatorState& s = mController->states()[index];
    mIndex = index;
    mState = s.name;
    mTime = time;
    mLoops = 0;
    mPlaying = true;
    // Wrap comes before Show, so that the frame fits the wrapped time. The listener goes last and
    // may enter another state, so callers cannot rely on still being in `index` afterwards.
    Wrap();
    Show(true);
    if (mEnterListener) {
        EnterListener listener = mEnterListener;  // it may replace itself
        std::string name = mState;
        World::Guard("Animator.OnStateEnter", [&] { listener(name); });
    }
}

void Animator::Wrap() {
    const AnimatorState* s = Current();
    if (!s || !s->loop) return;
    float length = s->Length();
    if (length <= 0 || mTime < length) return;
    double runs = std::floor(mTime / length);
    mLoops += runs;
    mTime = static_cast<float>(std::fmod(static_cast<double>(mTime), static_cast<double>(length)));
}

// Goes through the triggers in the order they were set and takes the first that the current state
// has a transition for; those passed over stay set.
bool Animator::TakeTrigger() {
    for (size_t i = 0; i < mTriggers.size(); ++i) {
        const std::string* to = mController->FindTransition(mState, mTriggers[i]);
        if (!to) continue;
        int index = mController->IndexOf(*to);
        // Removed before Enter, whose listener may change the trigger list and make `i` stale.
        mTriggers.erase(mTriggers.begin() + static_cast<std::ptrdiff_t>(i));
        if (index < 0) return false;  // reported by Validate; the trigger is used up
        Enter(index, 0);
        return true;
    }
    return false;
}

void Animator::Advance(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    if (!mPlaying || !Current()) return;

    TakeTrigger();
    if (!mPlaying || !Current()) return;  // an enter listener stopped it
    // Added after the trigger, so a state entered just now already gets this whole step.
    mTime += seconds;
    Wrap();

    for (int hop = 0; hop < kMaxHopsPerStep; ++hop) {
        const AnimatorState* s = Current();
        if (!mPlaying || !s || s->loop || s->Holds() || s->next.empty()) break;
        float length = s->Length();
        // The slack is counted in frames, so dividing by the rate turns it into seconds, and a
        // state ends at the same hair's breadth at which FrameAt changes frames.
        if (mTime + kFrameSlack / s->frameRate < length) break;
        int next = mController->IndexOf(s->next);
        if (next < 0) break;  // reported by Validate; the state holds its last frame
        // The time left over carries on: 0.53 seconds in a state of 0.5 starts the next at 0.03.
        // The slack can let a state end slightly early, hence the floor at 0.
        Enter(next, std::max(0.0f, mTime - length));
    }
    if (Current()) Show(false);
}

void Animator::Show(bool force) {
    const AnimatorState* s = Current();
    if (!s) return;
    int frame = FrameAt(*s, mTime);
    // Frame numbers repeat between states, so entering a state forces the call; within a state,
    // only a changed frame reaches the target.
    if (!force && frame == mFrame) return;
    mFrame = frame;
    if (frame < 0) return;
    if (AnimatorTarget* target = Target()) {
        // A copy, as SetFrame may start another state and so overwrite mState while the name is in
        // use.
        std::string state = mState;
        World::Guard("Animator.SetFrame", [&] { target->SetFrame(state, frame); });
    }
}

}  // namespace engine
