/*
 * Checks a tip overlay that cannot be closed for its first two seconds and then runs its close
 * action once. NewTip plays the part of a fresh scene, ShouldShow tells whether the tip may be
 * offered, and Show brings it up and raises a count in the player prefs. That count outlives the
 * single overlay and limits the tip to two showings.
 */
#include <climits>

#include "GuidesFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/tasks/TipOf3Stars.h"

namespace {

using engine::PlayerPrefs;
using game::TipOf3Stars;

class TipOf3StarsTest : public guidestest::GuidesTest {
protected:
    // The tip of a new play scene.
    TipOf3Stars* NewTip() {
        if (mTip) engine::Object::Destroy(mTip->gameObject());
        Step();
        mTip = TipOf3Stars::Create();
        Step();
        return mTip;
    }
    // Presses the mask's button directly, so the test depends on no pointer position.
    void PressClose() const { mTip->mBlackMask->GetComponent<engine::Button>()->Press(); }

    TipOf3Stars* mTip = nullptr;
    int mClosed = 0;
};

TEST_F(TipOf3StarsTest, CannotBeClosedDuringItsFirstTwoSeconds) {
    NewTip();
    EXPECT_FALSE(mTip->IsShown());
    ASSERT_TRUE(TipOf3Stars::ShouldShow());
    TipOf3Stars::Show([this] { ++mClosed; });
    ASSERT_TRUE(mTip->IsShown());
    EXPECT_FALSE(mTip->mTapToContinue->activeSelf());

    // 1.9 s stops just short of the limit, and the 0.15 s added below make 2.05 s, just past it.
    // The two together pin the limit from both sides.
    StepSeconds(1.9f);
    PressClose();
    EXPECT_EQ(mClosed, 0);
    EXPECT_TRUE(mTip->IsShown());
    EXPECT_FALSE(mTip->mTapToContinue->activeSelf());
    EXPECT_NEAR(mTip->mBlackMask->color().a, 0.5f, 0.02f) << "the mask darkens to half";

    StepSeconds(0.15f);
    EXPECT_TRUE(mTip->mTapToContinue->activeSelf());
    PressClose();
    EXPECT_EQ(mClosed, 1);
    EXPECT_FALSE(mTip->IsShown());
    PressClose();
    EXPECT_EQ(mClosed, 1) << "the action runs once";
}

TEST_F(TipOf3StarsTest, OfferedOncePerOverlayAndTwiceInALifetime) {
    EXPECT_FALSE(TipOf3Stars::ShouldShow()) << "no overlay";
    // Without an overlay Show must not use up one of the two showings, so the stored count stays
    // at 0.
    TipOf3Stars::Show([this] { ++mClosed; });
    EXPECT_EQ(PlayerPrefs::GetInt(TipOf3Stars::kShowCountKey), 0);

    for (int n = 1; n <= 2; ++n) {
        NewTip();
        ASSERT_TRUE(TipOf3Stars::ShouldShow()) << n;
        TipOf3Stars::Show(nullptr);
        EXPECT_FALSE(TipOf3Stars::ShouldShow()) << "once per overlay";
        EXPECT_EQ(PlayerPrefs::GetInt(TipOf3Stars::kShowCountKey), n);
    }
    NewTip();
    EXPECT_FALSE(TipOf3Stars::ShouldShow()) << "not a third time";
}

TEST_F(TipOf3StarsTest, BrokenStoredCountsKeepTheTipUsedUp) {
    for (int stored : {-1, INT_MIN, INT_MAX}) {
        PlayerPrefs::SetInt(TipOf3Stars::kShowCountKey, stored);
        NewTip();
        EXPECT_FALSE(TipOf3Stars::ShouldShow()) << stored;
        TipOf3Stars::Show(nullptr);
        // Show is called although the tip is used up. A stored -1 must not step up to 0, because a
        // count of 0 would offer the tip afresh.
        EXPECT_EQ(PlayerPrefs::GetInt(TipOf3Stars::kShowCountKey), INT_MAX) << stored << ": no wrap-around";
        NewTip();
        EXPECT_FALSE(TipOf3Stars::ShouldShow()) << stored;
    }
}

}  // namespace
