/*
 * Runs tweens in a headless engine, a fixed 1/60 s at a time, and reads back the properties they
 * drive. Each test starts tweens on fresh objects, lets a counted number of frames pass, and
 * checks values, callbacks and handles; seconds in a test therefore turn into frames times 60.
 * SetUp and TearDown start and stop the engine around each test, as the tweens, the time scale and
 * the objects are shared through it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/IColored.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace engine {
// GoogleTest finds this through the argument's namespace, so it has to be in engine for failed
// comparisons to print the components.
void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace engine

namespace {

using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::Vec3;

// A tinted component, as renderers and UI graphics are.
class Tint : public engine::Component, public engine::IColored {
public:
    Color color() const override { return mColor; }
    void SetColor(Color c) override { mColor = c; }
    Color mColor = Color::White();
};

// With this step 0.1 s is 6 frames and 0.5 s is 30, the counts used below.
constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public testing::Test {
protected:
    void SetUp() override { engine::Engine::Init({.headless = true}); }
    void TearDown() override {
        // One test sets the scale to 0, and if it stopped early the next one would find time
        // standing still.
        engine::Time::SetTimeScale(1);
        engine::Engine::Shutdown();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(kFrame);
    }
    static GameObject* Make(Vec3 pos = {}) {
        GameObject* go = GameObject::Create("Target");
        go->transform()->SetPosition(pos);
        return go;
    }
};

// Each kind of tween, read back through the property it drives.
struct Kind {
    const char* name;
    // Starts the tween on an object that already has a Tint, for the kinds that drive a color.
    std::function<Tween(GameObject*, float duration)> start;
    std::function<std::vector<float>(GameObject*)> read;
    // The whole property as read returns it, including parts the tween must leave alone: MoveX
    // from (1, 1, 0) ends at (-4, 1, 0), and Fade keeps the white of r, g and b.
    std::vector<float> end;
};

std::vector<float> V(Vec3 v) { return {v.x, v.y, v.z}; }

const Kind kKinds[] = {
    {"Move", [](GameObject* g, float d) { return Tween::Move(g->transform(), {3, -2, 1}, d); },
     [](GameObject* g) { return V(g->transform()->position()); }, {3, -2, 1}},
    {"MoveLocal", [](GameObject* g, float d) { return Tween::MoveLocal(g->transform(), {0.5f, 7, 0}, d); },
     [](GameObject* g) { return V(g->transform()->localPosition()); }, {0.5f, 7, 0}},
    {"MoveX", [](GameObject* g, float d) { return Tween::MoveX(g->transform(), -4, d); },
     [](GameObject* g) { return V(g->transform()->position()); }, {-4, 1, 0}},
    {"MoveY", [](GameObject* g, float d) { return Tween::MoveY(g->transform(), 9, d); },
     [](GameObject* g) { return V(g->transform()->position()); }, {1, 9, 0}},
    {"Scale", [](GameObject* g, float d) { return Tween::Scale(g->transform(), {0.3f, 0.3f, 1}, d); },
     [](GameObject* g) { return V(g->transform()->localScale()); }, {0.3f, 0.3f, 1}},
    {"Fade", [](GameObject* g, float d) { return Tween::Fade(g->GetComponent<Tint>(), 0.25f, d); },
     [](GameObject* g) {
         Color c = g->GetComponent<Tint>()->color();
         return std::vector<float>{c.r, c.g, c.b, c.a};
     },
     {1, 1, 1, 0.25f}},
    {"Color", [](GameObject* g, float d) { return Tween::Color(g->GetComponent<Tint>(), {0.2f, 0.4f, 0.6f, 0}, d); },
     [](GameObject* g) {
         Color c = g->GetComponent<Tint>()->color();
         return std::vector<float>{c.r, c.g, c.b, c.a};
     },
     {0.2f, 0.4f, 0.6f, 0}},
};

TEST_F(TweenTest, EveryKindLandsExactlyOnItsEndAtItsDurationAndHolds) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        GameObject* go = Make({1, 1, 0});
        go->AddComponent<Tint>();
        int completed = 0;
        Tween tw = k.start(go, 0.3f).OnComplete([&] { ++completed; });
        Frames(17);  // 17 of the 18 frames of 0.3 s
        // The default ease is very close to its end by now, about 0.9986 of the way, so only an
        // exact comparison can tell this frame from the last.
        EXPECT_NE(k.read(go), k.end);
        EXPECT_TRUE(tw.IsPlaying());
        EXPECT_EQ(completed, 0);
        Frames(1);
        EXPECT_EQ(k.read(go), k.end);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tw.IsPlaying());
        // An ended tween must neither write again nor complete twice.
        Frames(10);
        EXPECT_EQ(k.read(go), k.end);
        EXPECT_EQ(completed, 1);
        GameObject::Destroy(go);
        // The destroy takes effect at the end of a frame, so the next kind starts without this
        // object.
        Frames(1);
    }
}

TEST_F(TweenTest, FollowsItsEaseBetweenTheEnds) {
    GameObject* linear = Make();
    GameObject* eased = Make();
    Tween::Move(linear->transform(), {6, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::Move(eased->transform(), {6, 0, 0}, 1.0f);  // the default, out-expo
    Frames(30);
    EXPECT_NEAR(linear->transform()->position().x, 3.0f, 1e-3f);
    // Half way through its time out-expo has covered 0.96875 of the distance, 5.8125 of 6, where
    // the linear one is at 3.
    EXPECT_NEAR(eased->transform()->position().x, 6.0f * Ease::Evaluate(Ease::OutExpo, 0.5f), 1e-3f);
}

TEST_F(TweenTest, ZeroDurationLandsInTheFirstFrame) {
    GameObject* go = Make();
    bool done = false;
    // A duration of 0 gives no fraction of time to divide by, so the tween has to go straight to
    // its end and complete there.
    Tween::Scale(go->transform(), {2, 2, 2}, 0).OnComplete([&] { done = true; });
    Frames(1);
    EXPECT_EQ(go->transform()->localScale(), Vec3(2, 2, 2));
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenTheDelayEnds) {
    GameObject* go = Make({0, 0, 0});
    // The end equals the position at creation on purpose: a start read too early would give a
    // tween from 0 to 0, and the move to 4 would be lost.
    Tween::Move(go->transform(), {0, 0, 0}, 0.5f).Delay(0.25f).SetEase(Ease::Linear);
    Frames(6);  // 0.1 s: still waiting, and it must not touch the object
    go->transform()->SetPosition({4, 0, 0});
    // 12 frames are 0.2 s, still inside the delay.
    Frames(6);
    EXPECT_EQ(go->transform()->position(), Vec3(4, 0, 0));
    Frames(3);  // 0.25 s: starts from where the object is now
    Frames(15); // 0.25 s into its run
    // Half of the way from 4 back to 0.
    EXPECT_NEAR(go->transform()->position().x, 2.0f, 1e-3f);
    Frames(15);
    EXPECT_EQ(go->transform()->position(), Vec3(0, 0, 0));
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    GameObject* go = Make({2, 3, -1});
    // The offset is added to the start, and the start is read when the delay ends: (5, 5, 5) gives
    // y = 6, not the 4 that the position at creation would give.
    Tween::Move(go->transform(), {0, 1, 0}, 0.4f).Relative().Delay(0.1f);
    Frames(3);
    go->transform()->SetPosition({5, 5, 5});  // moved during the delay
    Frames(30);
    EXPECT_EQ(go->transform()->position(), Vec3(5, 6, 5));

    // Offsets from the scale of 1: 1 + 1.5 = 2.5, and the z offset of 0 keeps 1.
    Tween::Scale(go->transform(), {1.5f, 1.5f, 0}, 0.1f).Relative();
    Frames(6);
    EXPECT_EQ(go->transform()->localScale(), Vec3(2.5f, 2.5f, 1));
}

TEST_F(TweenTest, TimeScaleZeroHoldsGameTimeTweensButNotUnscaledOnes) {
    GameObject* game = Make();
    GameObject* ui = Make();
    Tween::MoveX(game->transform(), 1, 0.5f);
    Tween::MoveX(ui->transform(), 1, 0.5f).IgnoreTimeScale();
    engine::Time::SetTimeScale(0);
    // A full second of frames, twice the duration, so the unscaled tween has ended while the other
    // has not moved.
    Frames(60);
    EXPECT_EQ(game->transform()->position().x, 0.0f);
    EXPECT_EQ(ui->transform()->position().x, 1.0f);
    engine::Time::SetTimeScale(1);
    // Exactly the 0.5 s of the held tween: it needs its whole duration now, as none of the stopped
    // time was counted.
    Frames(30);
    EXPECT_EQ(game->transform()->position().x, 1.0f);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
    GameObject* a = Make();
    GameObject* b = Make();
    Tint* tint = b->AddComponent<Tint>();
    std::vector<std::string> calls;
    Tween::Move(a->transform(), {1, 0, 0}, 1).OnComplete([&] { calls.push_back("a"); });
    Tween::Move(b->transform(), {2, 0, 0}, 1).OnComplete([&] { calls.push_back("b move"); });
    Tween::Fade(tint, 0, 1).OnComplete([&] { calls.push_back("b fade"); });
    Frames(3);
    Vec3 where = a->transform()->position();

    // Without the second argument the tween just stops, with no jump to the end and no completion
    // call.
    EXPECT_EQ(Tween::Kill(a->transform()), 1);
    EXPECT_FALSE(Tween::IsTweening(a->transform()));
    Frames(3);
    EXPECT_EQ(a->transform()->position(), where);  // stays where it was stopped

    EXPECT_TRUE(Tween::IsTweening(b));
    EXPECT_EQ(Tween::Kill(b, true), 2);  // the object stands for its transform and its tint
    EXPECT_EQ(b->transform()->position(), Vec3(2, 0, 0));
    EXPECT_EQ(tint->color().a, 0.0f);
    // The call of "a" is missing because its tween was killed without completing. The two of b
    // complete in the order they were created.
    EXPECT_EQ(calls, (std::vector<std::string>{"b move", "b fade"}));
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_EQ(Tween::Kill(b, true), 0);
}

TEST_F(TweenTest, CompletingATweenThatHasNotStartedReadsItsStartFirst) {
    GameObject* go = Make({1, 0, 0});
    // The 5 s delay has not passed, so no start is known yet. Complete has to read 1 first and
    // then add the offset of 1.
    Tween tw = Tween::Move(go->transform(), {1, 0, 0}, 1).Relative().Delay(5);
    tw.Complete();
    EXPECT_EQ(go->transform()->position(), Vec3(2, 0, 0));
}

TEST_F(TweenTest, HandlesOfEndedTweensAreHarmless) {
    GameObject* go = Make();
    int completed = 0;
    Tween tw = Tween::MoveY(go->transform(), 1, 0.1f).OnComplete([&] { ++completed; });
    // The tween ends after 6 of these frames, so everything called on the handle below meets a
    // tween that is gone.
    Frames(10);
    EXPECT_FALSE(tw.IsPlaying());
    tw.Kill(true);
    // The callbacks add 1, 10 and 100, so the sum tells which of them ran; a late OnComplete must
    // neither be stored nor called at once.
    tw.Delay(1).SetEase(Ease::Linear).OnComplete([&] { completed += 10; });
    Frames(10);
    EXPECT_EQ(completed, 1);
    // A new tween may be kept where the ended one was: the old handle still reaches nothing.
    GameObject* other = Make();
    int otherCompleted = 0;
    Tween::MoveX(other->transform(), 2, 0.1f).OnComplete([&] { ++otherCompleted; });
    EXPECT_FALSE(tw.IsPlaying());
    // Were the handle to reach the new tween, this would stop it and its end position and
    // completion would be missing.
    tw.Kill(false);
    tw.OnComplete([&] { completed += 100; });
    Frames(10);
    EXPECT_EQ(other->transform()->position().x, 2);
    EXPECT_EQ(otherCompleted, 1);
    EXPECT_EQ(completed, 1);
    // A handle that never had a tween takes the same calls without effect.
    Tween none;
    EXPECT_FALSE(none.IsPlaying());
    none.Kill();
}

TEST_F(TweenTest, KillById) {
    GameObject* go = Make();
    Tween::MoveX(go->transform(), 1, 1).SetId("slide");
    Tween::MoveY(go->transform(), 1, 1).SetId("lift");
    // The kill functions return how many tweens they ended, which shows that the other id was left
    // running.
    EXPECT_EQ(Tween::KillById("slide"), 1);
    EXPECT_EQ(Tween::ActiveCount(), 1);
    EXPECT_EQ(Tween::KillAll(), 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, TweenDiesWithItsTargetWithoutCallingBack) {
    GameObject* go = Make();
    Tint* tint = go->AddComponent<Tint>();
    int calls = 0;
    Tween move = Tween::Move(go->transform(), {1, 1, 0}, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    Tween fade = Tween::Fade(tint, 0, 1).OnComplete([&] { ++calls; });
    Frames(5);
    int before = calls;
    GameObject::Destroy(go);
    Frames(1);  // the destroy takes effect at the end of this frame
    // Counted after the frame of the destroy, since an update may still be called within it. From
    // here on the number must not change.
    int atDestroy = calls;
    EXPECT_GE(atDestroy, before);
    // Two seconds, well past the duration of 1 s, so a tween that outlived its target would have
    // completed by now.
    Frames(120);
    EXPECT_EQ(calls, atDestroy);
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_FALSE(fade.IsPlaying());
    EXPECT_EQ(Tween::ActiveCount(), 0);
    move.Kill(true);  // its target is gone: nothing to write, nobody to call
    EXPECT_EQ(calls, atDestroy);
}

TEST_F(TweenTest, CounterValueTiedToATarget) {
    GameObject* label = Make();
    std::vector<float> shown;
    // Value drives a callback and has no object of its own. SetTarget ties it to the label, so
    // that it ends when the label is destroyed.
    Tween::Value(0, 1000, 2, [&](float v) { shown.push_back(v); }).SetEase(Ease::Linear).SetTarget(label);
    Frames(60);
    ASSERT_FALSE(shown.empty());
    EXPECT_NEAR(shown.back(), 500, 0.1f);
    // Strictly rising values show that no value is written twice.
    for (size_t i = 1; i < shown.size(); ++i) ASSERT_GT(shown[i], shown[i - 1]);
    GameObject::Destroy(label);
    size_t count = shown.size() + 1;  // the frame of the destroy still writes
    Frames(90);
    EXPECT_EQ(shown.size(), count);

    float last = -1;
    // With Relative the second number is an offset too: the end is 10 + 5 = 15.
    Tween::Value(10, 5, 0.5f, [&](float v) { last = v; }).Relative();
    Frames(30);
    EXPECT_EQ(last, 15.0f);
}

TEST_F(TweenTest, RotateTakesTheShortWayOrTheGivenWay) {
    GameObject* a = Make();
    GameObject* b = Make();
    // From 350 to 10 the short way is 20 degrees forward through 360, so half way is 0.
    a->transform()->SetEulerAngles({0, 0, 350});
    Tween::Rotate(a->transform(), {0, 0, 10}, 1).SetEase(Ease::Linear);
    // Exact goes the full 270 degrees and is at 135 half way; the short way would be 90 degrees
    // backward and pass 315 instead.
    Tween::Rotate(b->transform(), {0, 0, 270}, 1, engine::RotateMode::Exact).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(a->transform()->eulerAngles().z, 0.0f, 0.05f);  // through 0, not back through 180
    EXPECT_NEAR(b->transform()->eulerAngles().z, 135.0f, 0.05f);
    Frames(30);
    EXPECT_NEAR(a->transform()->eulerAngles().z, 10.0f, 1e-3f);
    EXPECT_NEAR(b->transform()->eulerAngles().z, 270.0f, 1e-3f);
}

TEST_F(TweenTest, CustomPropertyThroughGetterAndSetter) {
    GameObject* go = Make();
    Vec3 anchored{10, 20, 0};
    // The start comes from the getter and every value goes out through the setter, so `anchored`
    // has to outlive the tween. The offset makes y 20 + 400 = 420 and leaves x at 10.
    Tween::To(go, [&] { return anchored; }, [&](Vec3 v) { anchored = v; }, Vec3{0, 400, 0}, 0.5f).Relative();
    Frames(30);
    EXPECT_EQ(anchored, Vec3(10, 420, 0));
}

TEST_F(TweenTest, CompletionsRunInTimeOrderThenCreationOrder) {
    GameObject* go = Make();
    std::vector<int> order;
    Tween::MoveX(go->transform(), 1, 0.2f).OnComplete([&] { order.push_back(1); });
    Tween::MoveY(go->transform(), 1, 0.1f).OnComplete([&] { order.push_back(2); });
    // With no callback a Value tween serves as a plain timer.
    Tween::Value(0, 1, 0.1f, nullptr).OnComplete([&] { order.push_back(3); });
    Tween::Value(0, 1, 0.1f, nullptr).Delay(0.05f).OnComplete([&] { order.push_back(4); });
    Frames(20);
    // Tweens 2 and 3 both end at 0.1 s and keep their creation order. Tween 4 ends at 0.05 + 0.1 =
    // 0.15 s and tween 1 at 0.2 s.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 1}));
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    GameObject* go = Make();
    // Declared before the tween is started, because the callback captures the handle by reference
    // and finds it filled in when it runs.
    Tween self;
    Tween other = Tween::MoveY(go->transform(), 5, 10);
    bool chainedDone = false;
    self = Tween::MoveX(go->transform(), 1, 0.1f).OnComplete([&] {
        // Asking a finished tween to complete from inside its own completion must not call that
        // completion again.
        self.Kill(true);  // itself, already finished
        other.Kill();
        Tween::Scale(go->transform(), {3, 3, 3}, 0.1f).OnComplete([&] { chainedDone = true; });
    });
    Frames(6);
    EXPECT_FALSE(other.IsPlaying());
    EXPECT_EQ(Tween::ActiveCount(), 1);  // the chained tween
    Frames(6);
    EXPECT_TRUE(chainedDone);
    EXPECT_EQ(go->transform()->localScale(), Vec3(3, 3, 3));

    // Killing everything from inside an update, including the caller.
    int updates = 0;
    // Completing everything brings both axes to 0 in the very first frame, long before their
    // second is over, and the caller's update is not called again.
    Tween::MoveX(go->transform(), 0, 1).OnUpdate([&] {
        ++updates;
        Tween::KillAll(true);
    });
    Tween::MoveY(go->transform(), 0, 1);
    Frames(3);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(go->transform()->position(), Vec3(0, 0, 0));
}

TEST_F(TweenTest, AFailingCallbackIsLoggedAndOthersGoOn) {
    engine::LogCapture cap;
    GameObject* go = Make();
    // The exception must not leave the frame: it is logged as an error, and the second tween,
    // which ends in the same frame, still completes.
    Tween::MoveX(go->transform(), 1, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    bool second = false;
    Tween::MoveY(go->transform(), 1, 0.1f).OnComplete([&] { second = true; });
    Frames(6);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "boom"));
    EXPECT_TRUE(second);
}

TEST_F(TweenTest, MissingTargetGivesAnEmptyHandle) {
    engine::LogCapture cap;
    // The chained calls after the failed start have to accept an empty handle, so callers need no
    // check between them.
    Tween tw = Tween::Move(nullptr, {1, 1, 1}, 1).Delay(1).OnComplete([] {});
    EXPECT_FALSE(tw);
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "Tween.Move: no target"));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, ShutdownDropsEveryTween) {
    int calls = 0;
    Tween::Value(0, 1, 5, [&](float) { ++calls; }).OnComplete([&] { ++calls; });
    Frames(1);
    // A fresh engine in the same process must not inherit tweens from the one before it. TearDown
    // later stops the second engine.
    engine::Engine::Shutdown();
    engine::Engine::Init({.headless = true});
    int before = calls;
    // About 6.7 s, more than the 5 s of the dropped tween, so a survivor would have both updated
    // and completed.
    Frames(400);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
