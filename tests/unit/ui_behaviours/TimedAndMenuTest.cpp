/*
 * These tests cover objects made on a timetable, objects shown along with a panel, a randomly
 * chosen menu background and the frame rate label. The timed ones build entries whose templates
 * count each call, hand them to a maker, and compare the counts with the time that has passed.
 * Entries are filled in before the first frame, since the maker works through them as frames run.
 * The label tests read the text from a shared overlay, so its state carries over from one step to
 * the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/DebugOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/ui/AutoCreateObj.h"
#include "game/ui/ControlObjectActive.h"
#include "game/ui/MenuStartBtnBg.h"
#include "game/ui/ShowFPS.h"
#include "tests/unit/scene_display/DisplayFixture.h"

using namespace engine;
using namespace game;

namespace {

// Keeps the anchor and the per-name counts that the entries of one test share.
class TimedTest : public DisplayTest {
protected:
    // An entry that makes objects named `name` under the anchor.
    AutoCreateObj::ObjData Entry(const std::string& name, float at, std::string event = "", bool eat = false) {
        AutoCreateObj::ObjData d;
        // The name is copied because the argument is often a temporary that is gone by the time
        // the maker calls this. The fixture is held by pointer, so counts from all entries land in
        // one map.
        d.mPrefab = [this, name] {
            ++made[name];
            return GameObject::Create(name);
        };
        d.mAnchor = anchor;
        d.mCreateTime = at;
        d.mConditionEvent = std::move(event);
        d.mEatEvent = eat;
        return d;
    }
    AutoCreateObj* Maker(std::vector<AutoCreateObj::ObjData> entries) {
        auto* maker = GameObject::Create("Maker")->AddComponent<AutoCreateObj>();
        maker->objDataList = std::move(entries);
        return maker;
    }
    void SetUp() override {
        DisplayTest::SetUp();
        anchor = GameObject::Create("Anchor");
        // Away from the origin, so an object that ignored its anchor would be noticed.
        anchor->transform()->SetPosition({1, 2, 0});
    }
    GameObject* anchor = nullptr;
    std::map<std::string, int> made;
};

}  // namespace

TEST_F(TimedTest, EntriesWaitingOnAnEventNeedItAndAnEatenEventIsGone) {
    // Both want the same event at the same time and both would eat it, so one event can serve only
    // one of them.
    AutoCreateObj* maker = Maker({Entry("First", 0.1f, "Ready", true), Entry("Second", 0.1f, "Ready", true),
                                  Entry("Plain", 0.2f)});
    maker->autoUpdateTime = true;
    Seconds(0.3f);
    EXPECT_EQ(made["Plain"], 1);
    // Looking up a name that was never made adds it with 0, so the sum works without a check.
    EXPECT_EQ(made["First"] + made["Second"], 0) << "no event, no object";
    maker->AddEvent("Ready");
    maker->AddEvent("Ready");
    EXPECT_EQ(maker->mEvents.size(), 1u) << "added once";
    // The entries' times are long past, so a single frame is enough once the event is there.
    Frames(1);
    EXPECT_EQ(made["First"], 1);
    EXPECT_EQ(made["Second"], 0) << "the first ate the event";
    EXPECT_TRUE(maker->mEvents.empty());
    maker->AddEvent("Ready");
    Frames(1);
    EXPECT_EQ(made["Second"], 1);
    GameObject* first = GameObject::Find("First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->position(), (Vec3{1, 2, 0})) << "made at the anchor";
}

TEST_F(TimedTest, ThreeEntriesAtZeroFinishAtFourTenthsAndTheMakerGoes) {
    AutoCreateObj* maker = Maker({Entry("A", 0), Entry("B", 0), Entry("C", 0)});
    maker->destroyWhenFinish = true;
    Frames(1);
    // All three objects exist after the first frame, yet the finish time is 0.4 s, and the maker
    // must last until then.
    EXPECT_NEAR(maker->latestTime, 0.4f, 1e-5f);
    EXPECT_EQ(made["A"] + made["B"] + made["C"], 3);
    // With the first frame this is about 0.37 s, just short of 0.4; the next 0.1 s goes past it.
    Seconds(0.35f);
    EXPECT_NE(GameObject::Find("Maker"), nullptr);
    Seconds(0.1f);
    EXPECT_EQ(GameObject::Find("Maker"), nullptr);
}

TEST_F(TimedTest, EntriesWithoutTemplateOrAnchorAreLoggedAndSkipped) {
    AutoCreateObj::ObjData noPrefab = Entry("X", 0);
    // Each bad entry starts as a good one and loses a single field, so each error has one possible
    // cause.
    noPrefab.mPrefab = nullptr;
    AutoCreateObj::ObjData noAnchor = Entry("Y", 0);
    noAnchor.mAnchor = nullptr;
    LogCapture cap;
    Maker({noPrefab, noAnchor});
    Frames(2);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "AutoCreateObj: obj data error:Prefab can't be null"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "AutoCreateObj: obj data error:Anchor can't be null"));
    // This template is still callable, so a count of 0 shows that the missing anchor was noticed
    // before anything was made.
    EXPECT_EQ(made["Y"], 0);
}

TEST_F(TimedTest, ChildOfAnchorTakesTheRelativePoseAndALifeTime) {
    AutoCreateObj::ObjData d = Entry("Bubble", 0);
    d.mIsChildOfAnchor = true;
    d.mRelativePos = {0.5f, 0, 0};
    d.mLifeTime = 0.5f;
    Maker({d});
    Frames(1);
    GameObject* bubble = GameObject::Find("Bubble");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->transform()->parent(), anchor->transform());
    // The anchor's x of 1 plus the relative 0.5 gives 1.5.
    EXPECT_EQ(bubble->transform()->position(), (Vec3{1.5f, 2, 0}));
    Seconds(0.6f);
    EXPECT_EQ(GameObject::Find("Bubble"), nullptr);
}

TEST_F(DisplayTest, ControlObjectActiveShowsAndHidesItsObjectsWithItself) {
    GameObject* panel = GameObject::Create("UpPanel");
    GameObject* menu = GameObject::Create("GameMenu");
    panel->AddComponent<ControlObjectActive>()->objects = {menu};
    panel->SetActive(false);
    // Checked without a frame in between, so the panel must pass its state on at once.
    EXPECT_FALSE(menu->activeSelf());
    panel->SetActive(true);
    EXPECT_TRUE(menu->activeSelf());
}

TEST_F(DisplayTest, MenuStartBtnBgShowsOneOfItsBackgroundsAtNativeSize) {
    Canvas* canvas = UI::CreateCanvas("Canvas");
    // Different widths, so a size left over from another background would fail the native size
    // check.
    std::vector<std::shared_ptr<Sprite>> list = {MakeSprite(1, 0.5f, "a"), MakeSprite(2, 0.5f, "b"), MakeSprite(3, 0.5f, "c")};
    std::set<std::string> seen;
    // With even picks the chance that some background stays unseen in 30 tries is about 3 ×
    // (2/3)^30, roughly 0.00002.
    for (int i = 0; i < 30; ++i) {
        Image* image = UI::CreateImage("StartBtnBg", canvas->transform());
        auto* bg = image->gameObject()->AddComponent<MenuStartBtnBg>();
        bg->m_BgSpriteList = list;
        Frames(1);
        ASSERT_NE(image->sprite(), nullptr);
        seen.insert(image->sprite()->name());
        EXPECT_FLOAT_EQ(RectTransform::Of(image->gameObject())->sizeDelta().x, image->sprite()->rect().w);
        Object::Destroy(image->gameObject());
    }
    EXPECT_EQ(seen.size(), 3u) << "every background comes up";
}

TEST_F(DisplayTest, ShowFPSCountsFramesPerSecondAndColoursTheLabel) {
    const struct {
        int64_t fps;
        Color color;
    } colours[] = {{60, {0, 1, 0, 1}}, {51, {0, 1, 0, 1}}, {50, {1, 0.92f, 0.016f, 1}}, {41, {1, 0.92f, 0.016f, 1}},
                   {40, {1, 0, 0, 1}}, {0, {1, 0, 0, 1}}};
    // Comparing green alone is enough, since the three colours have 1, 0.92 and 0 there. The cases
    // fix the limits: above 50 is green, 41 to 50 yellow, and 40 or less red.
    for (const auto& c : colours) EXPECT_EQ(ShowFPS::LabelColor(c.fps).g, c.color.g) << c.fps;
    EXPECT_EQ(ShowFPS::Label(26, 59), "<size=26>fps: 59</size>");

    auto* fps = GameObject::Create("ShowFPS")->AddComponent<ShowFPS>();
    Frames(1);
    EXPECT_EQ(fps->fontSize, 26) << "640 / 480 × 20, truncated";
    Seconds(2.1f);  // the first second also counts the frame that started the clock
    EXPECT_EQ(ShowFPS::mLastFps, 60);
    EXPECT_EQ(DebugOverlay::text(), "<size=26>fps: 60</size>");
    // Held down for one frame and then released, so that the later press counts as a new one.
    Input::InjectKey(KeyCode::F3, true);
    Frames(1);
    Input::InjectKey(KeyCode::F3, false);
    EXPECT_EQ(DebugOverlay::text(), "") << "F3 hides it";
    // Long enough for a new count to finish, which must not bring the hidden label back.
    Seconds(1.0f);
    EXPECT_EQ(DebugOverlay::text(), "");
    Input::InjectKey(KeyCode::F3, true);
    Frames(1);
    Input::InjectKey(KeyCode::F3, false);
    EXPECT_EQ(DebugOverlay::text(), "<size=26>fps: 60</size>") << "and shows it again";
    // The overlay text is shared, so the component has to clear its label when it is switched off.
    fps->SetEnabled(false);
    EXPECT_EQ(DebugOverlay::text(), "");
}
