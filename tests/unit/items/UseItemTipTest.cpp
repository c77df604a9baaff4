/*
 * Checks how the tip fades in, holds, fades out, counts its showings and starts over. SetUp puts
 * two strings into the shared string table and builds a tip under a canvas, with "limit" as its
 * default text and 2 as its maximum count. The tests then call Show, move engine time on with
 * StepSeconds, and read alpha, the enabled flags and IsFading from the tip itself.
 */
#include "ItemsFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/data/StringMgr.h"
#include "game/items/UseItemTip.h"

using namespace itemstest;
using game::UseItemTip;
using StaticData::StringMgr;

namespace {

class UseItemTipTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        AddString(201, "limit", "No more uses in this level.");
        AddString(202, "locked", "Not unlocked yet.");
        StringMgr::mInitialized = true;
        StringMgr::mLanguage = StringMgr::ELanguage::English;
        engine::Canvas* canvas = engine::UI::CreateCanvas("Canvas");
        mTip = UseItemTip::Create("Tip", canvas->transform(), "limit", 2);
        Step();
    }
    void TearDown() override {
        ItemsTest::TearDown();
        // The flag is static and outlives the fixture, so it is put back for tests that run later
        // in the same process.
        StringMgr::mInitialized = false;
    }
    static void AddString(uint16_t id, const char* ref, const char* english) {
        StaticData::StringsData row;
        row.mID = id;
        row.mRefName = ref;
        row.mStrings[0] = english;
        StaticData::StaticDataMgr::mInstance().mStringsDataMap.Add(row);
    }
    float Alpha() const { return mTip->m_TipText->color().a; }
    // Looks only at the enabled flags: a tip faded to alpha 0 still counts as visible.
    bool Visible() const { return mTip->m_TipText->enabled() && mTip->m_TipBg->enabled(); }

    UseItemTip* mTip = nullptr;
};

TEST_F(UseItemTipTest, StartsHiddenWithItsDefaultText) {
    EXPECT_FALSE(mTip->m_TipText->enabled());
    EXPECT_FALSE(mTip->m_TipBg->enabled());
    EXPECT_EQ(mTip->m_TipText->text(), "No more uses in this level.");
}

TEST_F(UseItemTipTest, FadesInHoldsTwoSecondsAndFadesOut) {
    mTip->Show("locked");
    EXPECT_EQ(mTip->m_TipText->text(), "Not unlocked yet.");
    EXPECT_TRUE(Visible());
    EXPECT_EQ(Alpha(), 0.0f);
    StepSeconds(0.25f);
    EXPECT_NEAR(Alpha(), 0.5f, 0.05f) << "two alpha per second";
    StepSeconds(0.25f);
    EXPECT_GE(Alpha(), 0.9f);
    const float held = Alpha();
    StepSeconds(1.9f);
    EXPECT_EQ(Alpha(), held) << "held for two seconds";
    // The hold began about 0.5 s in and 2.4 s have passed, so this step crosses its end near 2.5 s
    // and goes well into the fade-out.
    StepSeconds(0.7f);
    EXPECT_LT(Alpha(), held);
    StepSeconds(0.5f);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(mTip->m_TipBg->color().a, 0.0f) << "the background fades with the text";
    EXPECT_FALSE(mTip->IsFading());
    EXPECT_TRUE(Visible()) << "left enabled but transparent";
}

TEST_F(UseItemTipTest, ShownOnlyUpToItsMaximumCount) {
    mTip->Show();
    // Outlasts a whole showing, so the next Show starts from a finished fade.
    StepSeconds(3.5f);
    mTip->Show();
    EXPECT_TRUE(mTip->IsFading());
    StepSeconds(3.5f);
    mTip->Show("locked");
    EXPECT_FALSE(mTip->IsFading()) << "a third showing is refused";
    EXPECT_EQ(mTip->mShowedCount, 2);
    StepSeconds(0.5f);
    EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(UseItemTipTest, ShowingAgainRestartsTheFadeAndEnablingHides) {
    mTip->Show();
    StepSeconds(1.0f);
    mTip->Show();
    EXPECT_EQ(Alpha(), 0.0f) << "starts over";
    StepSeconds(0.5f);
    mTip->gameObject()->SetActive(false);
    mTip->gameObject()->SetActive(true);
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(mTip->IsFading());
}

}  // namespace
