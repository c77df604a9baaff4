/*
 * Checks the star marks, the progress bar and the countdown clock by feeding them values and
 * stepping time. The score bar fixture wires a level controller, a slider and three marks
 * together, and counts both the star events and the pass effects. Ball counts enter through static
 * calls, which work on the bar that currently exists, so the maximum has to be set before the
 * counts mean anything. Tests built directly on the display fixture cover the bar without its
 * controller, and the clock.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "DisplayFixture.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "game/flow/EventMgr.h"
#include "game/flow/GameLogic.h"
#include "game/scene/RunningCountDownClock.h"
#include "game/scene/ScoreBar.h"
#include "game/scene/WorldSlider.h"

using namespace engine;
using namespace game;

namespace {

struct StarCounter {
    int stars = 0;
    void OnAddStar(const EventParam&) { ++stars; }
};

// Thresholds 40, 25, 10 of 50 balls over a 4-unit bar from x = -2 to 2 at y = 4.
class ScoreBarTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        logic = GameObject::Create("GameLogic")->AddComponent<GameLogic>();
        // Thresholds are balls left, so they fall from star to star, and a star is earned when the
        // count comes down to its number.
        logic->mStarBallCount = {40, 25, 10};

        GameObject* root = GameObject::Create("ScoreBar");
        bar = root->AddComponent<ScoreBar>();
        slider = root->AddComponent<WorldSlider>();
        slider->m_Back = SpriteObject("Back", {0, 4, 0}, 4, 0.24f);
        bar->m_ScoreProgress = slider;
        for (int i = 0; i < 3; ++i) {
            SpriteRenderer* mark = SpriteObject("Star" + std::to_string(i), {0, 0, -0.1f}, 0.64f, 0.64f);
            mark->SetSprite(MakeSprite(0.64f, 0.64f, "scene" + std::to_string(i)));
            bar->m_StarList.emplace_back(mark);
            bar->m_NomalFishSprites.push_back(MakeSprite(0.64f, 0.64f, "free" + std::to_string(i)));
            bar->m_CageFishSprites.push_back(MakeSprite(0.5f, 0.5f, "caged" + std::to_string(i)));
        }
        // Stands in for a prefab: it counts each effect and returns a named object that the test
        // can look up later.
        bar->m_ScorePassStarEffectPrefab = [this] {
            ++effects;
            return GameObject::Create("PassStar");
        };
        EventMgr::AddEventHandler("AddStar", EventHandler::Make(&counter, &StarCounter::OnAddStar));
        Frames(1);
    }
    void TearDown() override {
        // The event table is static while the counter dies with the fixture, so the handler has to
        // come off here. Removal works with a newly made handler for the same object and method.
        EventMgr::RemoveEventHandler("AddStar", EventHandler::Make(&counter, &StarCounter::OnAddStar));
        DisplayTest::TearDown();
    }
    std::string MarkSprite(int i) const { return bar->m_StarList[static_cast<size_t>(i)]->sprite()->name(); }

    GameLogic* logic = nullptr;
    ScoreBar* bar = nullptr;
    WorldSlider* slider = nullptr;
    StarCounter counter;
    int effects = 0;
};

}  // namespace

TEST_F(ScoreBarTest, MarksSitWhereTheirStarsAreEarned) {
    for (auto& m : bar->m_StarList) EXPECT_FALSE(m->gameObject()->activeSelf()) << "hidden until the map is known";
    ScoreBar::SetMaxBallCount(50);
    // A mark sits at the share of balls gone when its star is earned: 40 of 50 left is 0.2 of the
    // bar, so x = -2 + 0.2 * 4 = -1.2. Likewise 25 left gives 0 and 10 left gives 1.2.
    const float xs[] = {-1.2f, 0.0f, 1.2f};
    for (int i = 0; i < 3; ++i) {
        Vec3 p = ScoreBar::GetStarWorldPos(i);
        EXPECT_NEAR(p.x, xs[i], 1e-4f);
        EXPECT_NEAR(p.y, 4.0f, 1e-4f);
        EXPECT_FLOAT_EQ(p.z, -0.1f);
        EXPECT_TRUE(bar->m_StarList[static_cast<size_t>(i)]->gameObject()->activeSelf());
    }
    EXPECT_EQ(MarkSprite(0), "scene0") << "mark 0 keeps its scene sprite";
    EXPECT_EQ(MarkSprite(1), "caged1");
    EXPECT_EQ(MarkSprite(2), "caged2");
    EXPECT_EQ(counter.stars, 0);
    EXPECT_FLOAT_EQ(bar->mProgressValue, 0.0f);

    LogCapture cap;
    // A bad index on either side of 0 to 2 yields the zero vector and logs one error per call.
    for (int bad : {-1, 3}) EXPECT_EQ(ScoreBar::GetStarWorldPos(bad), Vec3{});
    EXPECT_EQ(cap.Count(LogLevel::Error), 2);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "GetStarWorldPos:idx error"));
}

TEST_F(ScoreBarTest, PassingThresholdsAnnouncesEachStarOnce) {
    ScoreBar::SetMaxBallCount(50);
    struct Step {
        int count;
        int stars;     // AddStar firings so far
        const char* mark1;
        const char* mark2;
    } steps[] = {
        {41, 0, "caged1", "caged2"},
        {40, 0, "caged1", "caged2"},  // the first star has no mark event
        {26, 0, "caged1", "caged2"},
        {25, 1, "free1", "caged2"},   // at the threshold counts
        {25, 1, "free1", "caged2"},   // staying put fires nothing
        {30, 1, "caged1", "caged2"},  // balls added: caged again, no event
        {9, 3, "free1", "free2"},     // over two thresholds in one burst
        {0, 3, "free1", "free2"},
    };
    // The steps share one bar, so each row depends on the rows before it. Going back up to 30
    // cages mark 1 again, so the drop to 9 announces it a second time along with mark 2, which
    // takes the total from 1 to 3.
    for (const Step& s : steps) {
        ScoreBar::SetBallCount(s.count);
        EXPECT_EQ(counter.stars, s.stars) << s.count;
        EXPECT_EQ(MarkSprite(1), s.mark1) << s.count;
        EXPECT_EQ(MarkSprite(2), s.mark2) << s.count;
    }
    // One effect goes with each AddStar firing, so this matches the last total in the table.
    EXPECT_EQ(effects, 3);
    EXPECT_NE(GameObject::Find("PassStar"), nullptr);
    Seconds(1.1f);
    EXPECT_EQ(GameObject::Find("PassStar"), nullptr) << "pass effects last 1 s";
}

TEST_F(ScoreBarTest, BarRisesAtOneFullBarPerSecondAndNeverFalls) {
    ScoreBar::SetMaxBallCount(50);
    ScoreBar::SetBallCount(25);
    // The progress value jumps to its target at once, 1 - 25 / 50; the slider then catches up over
    // time.
    EXPECT_FLOAT_EQ(bar->mProgressValue, 0.5f);
    Seconds(0.25f);
    // The tolerance covers one frame, which moves the slider by about 0.017.
    EXPECT_NEAR(slider->value(), 0.25f, 0.02f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // Forty balls left means a progress of 0.2, below what the slider already shows, so it stays
    // at 0.5.
    ScoreBar::SetBallCount(40);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

TEST_F(ScoreBarTest, MapWithoutBurstableBallsDoesNotDivideByZero) {
    // Zero balls out of zero counts as a full bar, which also puts the mark at the right end, x =
    // 2.
    logic->mStarBallCount = {0, 0, 0};
    ScoreBar::SetMaxBallCount(0);
    EXPECT_FLOAT_EQ(bar->mProgressValue, 1.0f);
    EXPECT_NEAR(ScoreBar::GetStarWorldPos(2).x, 2.0f, 1e-4f);
}

// The first calls run with no bar at all, the later ones with a bar but no level controller.
// Progress needs only the ball counts: 1 - 3 / 10 = 0.7.
TEST_F(DisplayTest, ScoreBarWithoutLevelControllerOrInstanceDoesNothing) {
    ScoreBar::SetMaxBallCount(10);
    EXPECT_EQ(ScoreBar::GetStarWorldPos(0), Vec3{});
    auto* bar = GameObject::Create("ScoreBar")->AddComponent<ScoreBar>();
    Frames(1);
    ScoreBar::SetMaxBallCount(10);
    ScoreBar::SetBallCount(3);
    EXPECT_FLOAT_EQ(bar->mProgressValue, 0.7f);
}

TEST_F(DisplayTest, CountDownClockTextSecondsAndEnd) {
    GameObject* go = GameObject::Create("Clock");
    auto* text = go->AddComponent<TextMesh>();
    auto* clock = go->AddComponent<RunningCountDownClock>();
    clock->m_TimeText = text;
    int finished = 0;
    std::vector<float> ticks;
    clock->StartCountDown(65.5f, [&] { ++finished; }, [&](float t) { ticks.push_back(t); });
    // 65.05 s are left here, so no whole second has been crossed. The next 0.1 s brings the clock
    // to 64.95 s, which crosses 65 and fires one tick; the text rounds down to 1:04.
    Seconds(0.45f);
    EXPECT_TRUE(ticks.empty());
    Seconds(0.1f);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_LT(ticks[0], 65.0f);
    EXPECT_EQ(text->text(), "1:04");

    clock->StopTime();
    Seconds(2.0f);
    EXPECT_EQ(ticks.size(), 1u) << "stopped clocks stand still";
    // Adding time also sets a stopped clock going again: only after running below 3601 s does the
    // text read 1:00:00.
    clock->AddTime(3536.1f);  // 64.95 s left become 3601.05 s
    Seconds(0.1f);
    EXPECT_EQ(text->text(), "1:00:00");

    clock->StartCountDown(0.05f, [&] { ++finished; }, {});
    Seconds(0.5f);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(clock->Time(), 0.0f);
    EXPECT_EQ(text->text(), "0:00");
    Seconds(0.5f);
    EXPECT_EQ(finished, 1) << "the end is reported once";
    // Time added after the end starts a new run that keeps the same end callback, hence the second
    // report.
    clock->AddTime(2.0f);
    Seconds(2.5f);
    EXPECT_EQ(finished, 2);
}

TEST_F(DisplayTest, CountDownClockLongTimesAndBadInput) {
    auto* clock = GameObject::Create("Clock")->AddComponent<RunningCountDownClock>();  // no text
    std::vector<float> ticks;
    clock->StartCountDown(3726.01f, {}, [&](float t) { ticks.push_back(t); });
    // Going from 3726.01 to 3725.91 s crosses 3726, so the tick fires even though there is no text
    // to write to.
    Seconds(0.1f);
    ASSERT_EQ(ticks.size(), 1u);

    auto* text = GameObject::Create("Text")->AddComponent<TextMesh>();
    clock->m_TimeText = text;
    // About 3724.91 s remain: 1 hour, 2 minutes and 4 seconds.
    Seconds(1.0f);
    EXPECT_EQ(text->text(), "1:02:04");

    LogCapture cap;
    // Every ordering comparison with NaN is false, so a countdown holding it could never be seen
    // to reach its end; it is expected to be logged and replaced by 0.
    clock->StartCountDown(std::numeric_limits<float>::quiet_NaN(), {}, {});
    Seconds(0.1f);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "RunningCountDownClock:Time is not a number"));
    EXPECT_FLOAT_EQ(clock->Time(), 0.0f);
}
