/*
 * Checks coroutines and timed calls by starting them on a Host component and stepping frames of
 * 1/60 s. Host's routines append to its log as they pass each wait, so the log shows how far a
 * routine has come, while RoutineScheduler tells whether it still exists. StartCoroutine runs a
 * routine up to its first wait; Frames carries it on from there.
 */
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class Host : public Behaviour {
public:
    std::vector<std::string> log;
    Routine Frames3() {
        log.push_back("start");
        co_await Wait::Frame();
        log.push_back("f1");
        co_await Wait::Frame();
        log.push_back("f2");
    }
    // The argument is taken by value, so the coroutine holds its own copy, which stays valid
    // across the wait.
    Routine Seconds(float s) {
        co_await Wait::Seconds(s);
        log.push_back("seconds@" + std::to_string(Time::FrameCount()));
    }
    Routine Inner() {
        log.push_back("inner-start");
        co_await Wait::Frame();
        log.push_back("inner-end");
    }
    Routine Outer() {
        log.push_back("outer-start");
        co_await Inner();
        log.push_back("outer-end");
    }
    bool flag = false;
    Routine UntilFlag() {
        // The condition reads flag through this, so the Host must live as long as the routine
        // waits.
        co_await Wait::Until([this] { return flag; });
        log.push_back("flag");
    }
};

using RoutineTest = CoreTest;

}  // namespace

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOncePerFrame) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    h->StartCoroutine(h->Frames3());
    EXPECT_EQ(h->log, (std::vector<std::string>{"start"}));
    Frames(1);
    EXPECT_EQ(h->log.back(), "f1");
    Frames(1);
    EXPECT_EQ(h->log.back(), "f2");
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, SecondsUseScaledGameTime) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    Frames(1);
    h->StartCoroutine(h->Seconds(0.5f));
    // 0.5 s is 30 steps of 1/60 s: 29 steps, about 0.483 s, are not enough and the next one ends
    // the wait. The frame run before the start does not count.
    Frames(29);
    EXPECT_TRUE(h->log.empty());
    Frames(1);
    ASSERT_EQ(h->log.size(), 1u);
    Time::SetTimeScale(0);
    h->StartCoroutine(h->Seconds(0.1f));
    Frames(30);
    EXPECT_EQ(h->log.size(), 1u) << "paused game time holds the wait";
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheCaller) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    h->StartCoroutine(h->Outer());
    EXPECT_EQ(h->log, (std::vector<std::string>{"outer-start", "inner-start"}));
    // The caller resumes in the same frame in which Inner ends, so nesting costs no extra frame.
    Frames(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
}

TEST_F(RoutineTest, UntilAndStop) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    RoutineId id = h->StartCoroutine(h->UntilFlag());
    Frames(3);
    EXPECT_TRUE(RoutineScheduler::IsRunning(id));
    h->StopCoroutine(id);
    h->flag = true;
    Frames(2);
    EXPECT_TRUE(h->log.empty());
    h->StartCoroutine(h->UntilFlag());
    Frames(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"flag"}));
}

TEST_F(RoutineTest, StopsWhenObjectIsDeactivatedOrDestroyed) {
    GameObject* go = GameObject::Create("h");
    auto* h = go->AddComponent<Host>();
    h->StartCoroutine(h->Frames3());
    go->SetActive(false);
    Frames(3);
    EXPECT_EQ(h->log, (std::vector<std::string>{"start"}));
    go->SetActive(true);
    h->StartCoroutine(h->Frames3());
    Object::Destroy(go);
    Frames(3);
    // The component is gone by now and its log must not be read, so the scheduler's count is asked
    // instead.
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    GameObject* go = GameObject::Create("h");
    auto* h = go->AddComponent<Host>();
    go->SetActive(false);
    // Frames3() is called before StartCoroutine can refuse, so the empty log below also shows that
    // a routine runs none of its body until it is started.
    EXPECT_FALSE(h->StartCoroutine(h->Frames3()));
    EXPECT_TRUE(h->log.empty());
}

TEST_F(RoutineTest, InvokeTimingRepeatAndCancel) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    int once = 0, repeated = 0;
    h->Invoke("Once", [&] { ++once; }, 0.25f);
    h->InvokeRepeating("Tick", [&] { ++repeated; }, 0.1f, 0.1f);
    Frames(14);  // 0.233 s
    EXPECT_EQ(once, 0);
    EXPECT_TRUE(h->IsInvoking("Once"));
    Frames(2);  // 0.267 s
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(h->IsInvoking("Once"));
    // Ticks fall due at 0.1 s and 0.2 s; the third, at 0.3 s, is still ahead at 0.267 s.
    EXPECT_EQ(repeated, 2);
    h->CancelInvoke("Tick");
    Frames(30);
    EXPECT_EQ(repeated, 2);
}

TEST_F(RoutineTest, RandomRanges) {
    Random::Seed(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3) << "the top of an integer range is excluded";
        sawMin |= v == 0;
        float f = Random::Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::Seed(99);
    // The wide range makes an equal second draw by mere chance very unlikely.
    int a = Random::Range(0, 1000000);
    Random::Seed(99);
    EXPECT_EQ(Random::Range(0, 1000000), a) << "a seed repeats the sequence";
}
