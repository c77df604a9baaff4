/*
 * Drives an Animator through a small controller and checks which state it is in, which frames
 * reach its target and when it reports entering a state. The fixture puts a frame recorder and the
 * animator on one object and keeps two logs, one of shown frames and one of entered states, which
 * tests read or empty as they go. Calling Advance directly gives exact control of time in seconds,
 * while the tests about the frame loop and a destroyed target go through Engine::Step. The
 * standalone tests build their own controllers to cover empty states and broken references.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using Shown = std::vector<std::pair<std::string, int>>;

// Records the frames it is told to show, as a sprite renderer would swap sprites.
class FrameLog : public engine::Component, public engine::AnimatorTarget {
public:
    void SetFrame(const std::string& state, int index) override { shown.emplace_back(state, index); }
    Shown shown;
};

// A fish-like controller: a looping idle, two one-shot idles that return to it, a swim.
std::shared_ptr<AnimatorController> Fish() {
    auto c = std::make_shared<AnimatorController>();
    // The numbers are frame count and frames per second, so Idle lasts 4 / 10 = 0.4 s, Idle2 0.3 s
    // and Idle3 0.2 s. Hit names no next state and therefore holds its last frame. The times used
    // in the tests depend on these values.
    c->AddLoop("Idle", 4, 10)
        .AddOnce("Idle2", 3, 10, "Idle")
        .AddOnce("Idle3", 2, 10, "Idle")
        .AddLoop("Swim", 2, 5)
        .AddOnce("Hit", 3, 10)
        .AddTransition("Idle", "Idle2", "Idle2")
        .AddTransition("Idle", "Idle3", "Idle3")
        .AddTransition(std::string(AnimatorController::kAnyState), "Hit", "Hit");
    return c;
}

class AnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        go = GameObject::Create("Fish");
        log = go->AddComponent<FrameLog>();
        anim = go->AddComponent<Animator>();
        // Must be registered before SetController, which enters the default state at once;
        // otherwise the first "Idle" would be missing from the entered list.
        anim->OnStateEnter([this](const std::string& s) { entered.push_back(s); });
        anim->SetController(Fish());
    }
    void TearDown() override {
        // The time scale is static, and the frame loop test leaves it at 0, so it is put back for
        // whatever runs next.
        engine::Time::SetTimeScale(1);
        engine::Engine::Shutdown();
    }
    // Frames shown since the last call.
    Shown Take() { return std::exchange(log->shown, {}); }

    GameObject* go = nullptr;
    FrameLog* log = nullptr;
    Animator* anim = nullptr;
    std::vector<std::string> entered;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateShowingItsFirstFrame) {
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_EQ(entered, std::vector<std::string>{"Idle"});
    EXPECT_EQ(Take(), (Shown{{"Idle", 0}}));
    EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(AnimatorTest, LoopingStateCyclesAtItsFrameRate) {
    Take();
    // Each 0.1 s step is exactly one frame at 10 frames per second. After 0.6 s of a 0.4 s loop
    // the normalized time is 1.5: it counts completed loops and does not wrap at 1.
    for (int i = 0; i < 6; ++i) anim->Advance(0.1f);
    EXPECT_EQ(Take(), (Shown{{"Idle", 1}, {"Idle", 2}, {"Idle", 3}, {"Idle", 0}, {"Idle", 1}, {"Idle", 2}}));
    EXPECT_NEAR(anim->NormalizedTime(), 1.5f, 1e-4f);
    anim->Advance(0.01f);  // within the same frame: nothing new to show
    EXPECT_TRUE(Take().empty());
}

TEST_F(AnimatorTest, OneShotStateHoldsItsLastFrame) {
    anim->Play("Hit");
    Take();
    // A full second against a 0.3 s state: frames 1 and 2 are shown once each, then nothing more
    // is sent and the normalized time stops at exactly 1.
    for (int i = 0; i < 10; ++i) anim->Advance(0.1f);
    EXPECT_EQ(Take(), (Shown{{"Hit", 1}, {"Hit", 2}}));
    EXPECT_EQ(anim->CurrentState(), "Hit");
    EXPECT_EQ(anim->NormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, OneShotStateChainsToItsNextStateKeepingTheLeftoverTime) {
    anim->Play("Idle2");
    Take();
    anim->Advance(0.35f);  // 0.3 s of Idle2, then 0.05 s into Idle
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_NEAR(anim->NormalizedTime(), 0.05f / 0.4f, 1e-4f);
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Idle2", "Idle"}));
    anim->Advance(0.05f);
    // Frames 1 and 2 of Idle2 were passed inside the single 0.35 s step and are not reported; the
    // target only gets the frame on which a step ends.
    EXPECT_EQ(Take(), (Shown{{"Idle", 0}, {"Idle", 1}}));
}

TEST_F(AnimatorTest, TriggersFollowTheTransitionTable) {
    anim->SetTrigger("Idle3");
    EXPECT_EQ(anim->CurrentState(), "Idle");  // acted on at the next step
    anim->Advance(0.01f);
    EXPECT_EQ(anim->CurrentState(), "Idle3");
    EXPECT_FALSE(anim->IsTriggerSet("Idle3"));
    // Idle3 lasts 0.2 s, so this step ends it whether or not the earlier 0.01 s counted towards
    // it.
    anim->Advance(0.2f);
    EXPECT_EQ(anim->CurrentState(), "Idle");

    // From any state.
    anim->Play("Swim");
    anim->SetTrigger("Hit");
    anim->Advance(0.01f);
    EXPECT_EQ(anim->CurrentState(), "Hit");
}

TEST_F(AnimatorTest, TriggerWaitsForAStateThatListensToIt) {
    anim->Play("Swim");
    anim->SetTrigger("Idle2");  // Swim has no such transition
    anim->Advance(1.0f);
    EXPECT_EQ(anim->CurrentState(), "Swim");
    // An unused trigger does not expire: it is still set after a second in Swim and fires once
    // Idle, which listens to it, is running.
    EXPECT_TRUE(anim->IsTriggerSet("Idle2"));
    anim->Play("Idle");
    anim->Advance(0.01f);
    EXPECT_EQ(anim->CurrentState(), "Idle2");

    anim->Play("Swim");
    anim->SetTrigger("Idle2");
    // Same sequence as above, but the pending trigger is withdrawn before Idle starts, so Idle
    // keeps running.
    anim->ResetTrigger("Idle2");
    anim->Play("Idle");
    anim->Advance(0.01f);
    EXPECT_EQ(anim->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, OneTriggerTransitionPerStep) {
    anim->SetTrigger("Idle2");
    anim->SetTrigger("Hit");
    // Both triggers match a transition out of Idle, yet one step takes only one. Hit stays pending
    // and is taken from Idle2 on the next step through the any-state entry.
    anim->Advance(0.01f);
    EXPECT_EQ(anim->CurrentState(), "Idle2");
    anim->Advance(0.01f);
    EXPECT_EQ(anim->CurrentState(), "Hit");
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndIgnored) {
    engine::LogCapture cap;
    anim->SetTrigger("Jump");
    anim->Play("Fly");
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "Animator.SetTrigger: no trigger named Jump"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "Animator.Play: no state named Fly"));
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_FALSE(anim->IsTriggerSet("Jump"));
}

TEST_F(AnimatorTest, PlayKeepsARunningStateUnlessGivenATime) {
    anim->Advance(0.25f);
    int frame = anim->CurrentFrame();
    anim->Play("Idle");
    EXPECT_EQ(anim->CurrentFrame(), frame);
    EXPECT_EQ(entered.size(), 1u);
    // 0.5 is normalized time: half of 4 frames is frame 2. The 0.25 s above had also reached frame
    // 2, so the second entry in the list is what proves the restart.
    anim->Play("Idle", 0.5f);
    EXPECT_EQ(anim->CurrentFrame(), 2);
    EXPECT_EQ(entered.size(), 2u);
}

TEST_F(AnimatorTest, StopRewindsAndHoldsUntilPlayedAgain) {
    anim->Advance(0.25f);
    Take();
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(Take(), (Shown{{"Idle", 0}}));
    anim->Advance(1.0f);
    EXPECT_TRUE(Take().empty());
    // Idle is still the current state, but after Stop a plain Play does start it again, from frame
    // 0, so 0.1 s later frame 1 is showing.
    anim->Play("Idle");
    EXPECT_TRUE(anim->IsPlaying());
    anim->Advance(0.1f);
    EXPECT_EQ(anim->CurrentFrame(), 1);
}

TEST_F(AnimatorTest, EnterListenerMayChangeTheState) {
    // This replaces the listener from SetUp; if both were kept, Hit and Swim would be recorded
    // twice. The name is stored before Play because Play calls the listener again for Swim, and
    // the order would otherwise be reversed.
    anim->OnStateEnter([this](const std::string& s) {
        entered.push_back(s);
        if (s == "Hit") anim->Play("Swim");
    });
    anim->SetTrigger("Hit");
    anim->Advance(0.01f);
    EXPECT_EQ(anim->CurrentState(), "Swim");
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Hit", "Swim"}));
}

TEST(AnimatorStandalone, EmptyStatesChainingInACircleDoNotHang) {
    engine::Engine::Init({.headless = true});
    auto c = std::make_shared<AnimatorController>();
    // States without frames take no time, so following A to B and back would never use up the 0.1
    // s. Advance has to give up by itself, and frame -1 means there is nothing to show.
    c->AddOnce("A", 0, 10, "B").AddOnce("B", 0, 10, "A");
    auto* anim = GameObject::Create("Loop")->AddComponent<Animator>();
    anim->SetController(c);
    anim->Advance(0.1f);
    EXPECT_EQ(anim->CurrentFrame(), -1);
    engine::Engine::Shutdown();
}

TEST(AnimatorStandalone, ValidateReportsMissingStates) {
    engine::LogCapture cap;
    AnimatorController c;
    // Covers both ways to name a state that does not exist: as the follow-up of a one-shot and as
    // the target of a transition.
    c.AddOnce("Idle", 2, 10, "Gone").AddTransition("Idle", "Go", "Nowhere");
    EXPECT_FALSE(c.Validate());
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "missing state: Gone"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "missing state: Nowhere"));
    c.AddLoop("Idle", 1, 10);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "state already exists: Idle"));
}

// Sets a trigger from game code, as the fish does from a scheduled call.
class Idler : public engine::Behaviour {
public:
    void Update() override {
        if (engine::Time::FrameCount() == 3) GetComponent<Animator>()->SetTrigger("Idle2");
    }
};

TEST_F(AnimatorTest, FrameLoopAdvancesEnabledAnimatorsAfterGameCode) {
    go->AddComponent<Idler>();
    int frame = 0;
    // The limit of 10 frames ends the loop if the transition never happens, so the check below
    // fails instead of the test hanging.
    while (anim->CurrentState() != "Idle2" && frame < 10) {
        engine::Engine::Step(1.0f / 60.0f);
        ++frame;
    }
    EXPECT_EQ(engine::Time::FrameCount(), 3);  // the trigger of frame 3 is taken in frame 3

    // Giving a time forces a restart at 0. With the time scale at 0, thirty steps must leave it
    // exactly there; ignoring the scale, six steps of 1/60 s add 0.1 s, which is frame 1.
    anim->Play("Idle", 0);
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < 30; ++i) engine::Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(anim->NormalizedTime(), 0.0f);
    anim->SetIgnoreTimeScale(true);
    for (int i = 0; i < 6; ++i) engine::Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(anim->CurrentFrame(), 1);

    anim->SetEnabled(false);
    // Half a second more would have moved an enabled animator on from frame 1 to frame 2.
    for (int i = 0; i < 30; ++i) engine::Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(anim->CurrentFrame(), 1);
}

TEST_F(AnimatorTest, TargetOnAnotherObjectStopsReceivingOnceDestroyed) {
    GameObject* other = GameObject::Create("Sprite");
    FrameLog* remote = other->AddComponent<FrameLog>();
    anim->SetTarget(remote);
    // A new target is sent the current frame immediately, without waiting for the next change.
    EXPECT_EQ(remote->shown, (Shown{{"Idle", 0}}));
    Take();
    GameObject::Destroy(other);
    for (int i = 0; i < 60; ++i) engine::Engine::Step(1.0f / 60.0f);  // must not touch the dead target
    // The animator keeps running after its target is gone and does not fall back to the recorder
    // on its own object.
    EXPECT_TRUE(Take().empty());
    EXPECT_NE(anim->CurrentFrame(), 0);
}

TEST_F(AnimatorTest, TargetsOutsideTheSceneComeAsSharedPointers) {
    struct Plain : engine::AnimatorTarget {
        void SetFrame(const std::string&, int index) override { last = index; }
        int last = -1;
    };
    engine::LogCapture cap;
    Plain raw;
    // A raw pointer is accepted only for scene objects. This one is refused with an error and
    // never gets a frame, so its index is still -1 at the end.
    anim->SetTarget(&raw);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "not a scene object"));
    auto shared = std::make_shared<Plain>();
    anim->SetTarget(shared);
    anim->Advance(0.2f);
    EXPECT_EQ(shared->last, 2);
    EXPECT_EQ(raw.last, -1);
}

}  // namespace
