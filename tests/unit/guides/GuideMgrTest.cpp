/*
 * Checks the tutorial guides from lookup to bookkeeping in a headless world: a guide is found by
 * name in the static data table, shown with its text, closed by a tap and counted in the player
 * prefs under "guide:" plus its name. The fixture fills the tables, StartMgr then makes a manager,
 * and the static GuideMgr calls act on it. World time matters, since a guide ignores taps in its
 * first second. Finish supplies an action that raises mFinished, which tells a guide that ran to
 * its end from one that was dismissed, replaced or refused.
 */
#include <climits>
#include <string>

#include "GuidesFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/tasks/GuideMgr.h"

namespace {

using engine::PlayerPrefs;
using game::GuideMgr;

class GuideMgrTest : public guidestest::GuidesTest {
protected:
    void SetUp() override {
        GuidesTest::SetUp();
        // A leads on to B, Solo is limited to one showing and Repeat is not. NoText points at text
        // 99, which gets no string below, so that its text lookup fails.
        AddGuide(1, "A", "B", 1, true);
        AddGuide(2, "B", "", 2, true);
        AddGuide(3, "Solo", "", 3, true);
        AddGuide(4, "Repeat", "", 4, false);
        AddGuide(5, "NoText", "", 99, false);
        AddString(1, "first");
        AddString(2, "second");
        AddString(3, "only once");
        AddString(4, "every time");
    }
    static void AddGuide(uint16_t id, const std::string& name, const std::string& next, uint16_t desc, bool once) {
        StaticData::GuideData row;
        row.mID = id;
        row.mGuideName = name;
        row.mNextGuideName = next;
        row.mDesc = desc;
        row.mShowOnlyOnce = once;
        StaticData::StaticDataMgr::mInstance().mGuideDataMap.Add(row);
    }
    // The manager of a new scene (it reads the counts when it starts).
    GuideMgr* StartMgr() {
        // The first step lets the old manager go before its successor is created, and the second
        // lets the new one start. A test that changes stored counts must do so before calling
        // this.
        if (mMgr) engine::Object::Destroy(mMgr->gameObject());
        Step();
        mMgr = GuideMgr::Create();
        Step();
        return mMgr;
    }
    // A tap: pressed in one frame, released in the next.
    static void Tap() {
        engine::Input::InjectPointerDown(320, 480);
        Step();
        engine::Input::InjectPointerUp(320, 480);
        Step();
    }
    // Long enough for the guide to take a tap, then the tap.
    static void CloseByTap() {
        // 1.1 s leaves a small margin over the one second that must pass first.
        StepSeconds(1.1f);
        Tap();
    }
    // Call it after StartMgr, as mMgr must be set.
    std::string ShownText() const { return mMgr->m_Text ? mMgr->m_Text->text() : std::string(); }

    GuideMgr* mMgr = nullptr;
    int mFinished = 0;
    // Every action made here raises the same counter, so mFinished adds up over all guides of one
    // test.
    GuideMgr::Action Finish() {
        return [this] { ++mFinished; };
    }
};

TEST_F(GuideMgrTest, ShownOnceGuideIsNotShownAgainNorRunsItsAction) {
    StartMgr();
    EXPECT_FALSE(mMgr->m_Canvas->activeSelf()) << "hidden on start";
    GuideMgr::ShowGuide("Solo", nullptr, Finish());
    ASSERT_TRUE(GuideMgr::IsShowing());
    EXPECT_TRUE(mMgr->m_Canvas->activeSelf());
    EXPECT_EQ(ShownText(), "only once");
    CloseByTap();
    EXPECT_FALSE(GuideMgr::IsShowing());
    EXPECT_EQ(mFinished, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("guide:Solo"), 1);

    // The stored count of 1 now refuses Solo. The refused call drops its action as well, so
    // mFinished stays at 1 instead of reaching 2.
    GuideMgr::ShowGuide("Solo", nullptr, Finish());
    EXPECT_FALSE(GuideMgr::IsShowing());
    EXPECT_EQ(mFinished, 1);

    StartMgr();  // a later scene, or a later run
    GuideMgr::ShowGuide("Solo", nullptr, Finish());
    EXPECT_FALSE(GuideMgr::IsShowing());
    EXPECT_EQ(mFinished, 1);

    // The second round is the one that matters: a stored count of 1 does not stop a guide without
    // the once mark, and the count goes on to 2.
    for (int i = 1; i <= 2; ++i) {
        GuideMgr::ShowGuide("Repeat", nullptr, Finish());
        ASSERT_TRUE(GuideMgr::IsShowing()) << "a guide not marked once is shown every time";
        CloseByTap();
        EXPECT_EQ(PlayerPrefs::GetInt("guide:Repeat"), i);
    }
}

TEST_F(GuideMgrTest, ChainRunsTheActionOnlyAfterTheLastGuide) {
    StartMgr();
    engine::GameObject* target = engine::GameObject::Create("Target");
    GuideMgr::ShowGuide("A", target, Finish());
    EXPECT_EQ(ShownText(), "first");
    // Closing A counts it and brings up B in its place, handing on the target and the action. The
    // action waits while a guide is still to come, so mFinished is 0 here and turns 1 after B,
    // whose next name is empty.
    CloseByTap();
    ASSERT_TRUE(GuideMgr::IsShowing()) << "B follows A";
    EXPECT_EQ(ShownText(), "second");
    EXPECT_EQ(mMgr->mTargetObj.get(), target) << "the target is carried along";
    EXPECT_EQ(mFinished, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("guide:A"), 1);
    CloseByTap();
    EXPECT_FALSE(GuideMgr::IsShowing());
    EXPECT_EQ(mFinished, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("guide:B"), 1);
}

// A level's end dismisses the guide that is up without bringing on the rest of its chain.
TEST_F(GuideMgrTest, DismissingCountsTheGuideAndDropsItsChainAndAction) {
    StartMgr();
    GuideMgr::ShowGuide("A", nullptr, Finish());
    // Dismissing still counts A as shown, while B was not reached and keeps its count of 0.
    GuideMgr::DismissGuide();
    EXPECT_FALSE(GuideMgr::IsShowing()) << "B does not follow";
    EXPECT_FALSE(mMgr->m_Canvas->activeSelf());
    EXPECT_EQ(mFinished, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("guide:A"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("guide:B"), 0);
    GuideMgr::DismissGuide();  // nothing up: nothing happens
    EXPECT_EQ(PlayerPrefs::GetInt("guide:A"), 1);
}

TEST_F(GuideMgrTest, ClosesOnlyOnATouchThatEndsAfterOneSecond) {
    StartMgr();
    GuideMgr::ShowGuide("Repeat", nullptr, Finish());
    // This tap ends little more than half a second after the guide came up. With the 0.6 s that
    // follow, the guide has been up for over 1.1 s, so the next press comes late enough.
    StepSeconds(0.5f);
    Tap();
    EXPECT_TRUE(GuideMgr::IsShowing()) << "too early";
    StepSeconds(0.6f);
    engine::Input::InjectPointerDown(100, 100);
    StepSeconds(0.5f);
    EXPECT_TRUE(GuideMgr::IsShowing()) << "a press alone does not close it";
    engine::Input::InjectPointerUp(100, 100);
    Step();
    EXPECT_FALSE(GuideMgr::IsShowing());
    EXPECT_EQ(mFinished, 1);
}

TEST_F(GuideMgrTest, ANewGuideReplacesTheOneShownAndItsAction) {
    StartMgr();
    int firstAction = 0;
    GuideMgr::ShowGuide("Solo", nullptr, [&] { ++firstAction; });
    // Solo is still up at this point. Being replaced is not being finished: its action is dropped
    // without a call and its count stays at 0.
    GuideMgr::ShowGuide("Repeat", nullptr, Finish());
    EXPECT_EQ(ShownText(), "every time");
    CloseByTap();
    EXPECT_EQ(firstAction, 0);
    EXPECT_EQ(mFinished, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("guide:Solo"), 0) << "the replaced guide was not finished";
}

TEST_F(GuideMgrTest, UnknownGuideOrMissingTextIsLoggedAndShowsNothing) {
    // No manager exists yet, so the static calls have to return without effect. The mFinished
    // check at the end covers these calls too.
    GuideMgr::ShowGuide("Solo", nullptr, Finish());
    GuideMgr::CloseGuide();
    EXPECT_FALSE(GuideMgr::IsShowing()) << "no manager";

    StartMgr();
    engine::LogCapture cap;
    GuideMgr::ShowGuide("Nope", nullptr, Finish());
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Guide name not exist:Nope"));
    GuideMgr::ShowGuide("NoText", nullptr, Finish());
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Guide text is null:NoText"));
    EXPECT_FALSE(GuideMgr::IsShowing());
    // Closing with nothing up must not run an action left over from the refused calls.
    GuideMgr::CloseGuide();
    EXPECT_EQ(mFinished, 0);
}

TEST_F(GuideMgrTest, BrokenStoredCountsKeepShownOnceGuidesFinished) {
    struct Case {
        int stored;
        bool shown;
    };
    // A nonzero stored value counts as already shown, even a negative one, and 0 alone lets Solo
    // appear. INT_MIN and INT_MAX are the ends of the range, where negating the one or adding 1 to
    // the other would overflow.
    for (const Case& c : {Case{-5, false}, Case{INT_MIN, false}, Case{INT_MAX, false}, Case{0, true}}) {
        // Stored before StartMgr, because the manager reads the counts as it starts.
        PlayerPrefs::SetInt("guide:Solo", c.stored);
        PlayerPrefs::SetInt("guide:Repeat", c.stored);
        StartMgr();
        GuideMgr::ShowGuide("Solo", nullptr, nullptr);
        EXPECT_EQ(GuideMgr::IsShowing(), c.shown) << c.stored;
        // With a stored 0 Solo is still up here and gets replaced; in the other cases the screen
        // is empty. Repeat must show either way, and closing it has to cope with a null action.
        GuideMgr::ShowGuide("Repeat", nullptr, nullptr);
        ASSERT_TRUE(GuideMgr::IsShowing());
        CloseByTap();
        const int after = PlayerPrefs::GetInt("guide:Repeat");
        EXPECT_GT(after, 0) << c.stored << ": the count never wraps to a negative one";
        if (c.stored != 0) {
            // A broken or full count settles at the top: -5 does not become -4, and INT_MAX stays
            // put. A stored 0 simply becomes 1, which the check above covers.
            EXPECT_EQ(after, INT_MAX) << c.stored;
        }
    }
}

}  // namespace
