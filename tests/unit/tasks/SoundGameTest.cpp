/*
 * Puts a wheel component through its days: rotations build up while it turns, earn awards, and
 * carry on in part while it is hidden. The fixture builds the component by hand under an inactive
 * canvas; a test then seeds PlayerPrefs, and Show fixes the clock and activates the canvas. Stored
 * values therefore have to be written between Make and Show. After that, rotations come from Turn,
 * frame by frame, or from AddRotation directly, and results are read from the component's fields,
 * the item manager and PlayerPrefs.
 */
#include <string>

#include "TasksFixture.h"
#include "engine/audio/AudioCapture.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/tasks/SoundGame.h"

namespace {

using engine::PlayerPrefs;
using game::SoundGame;
using taskstest::At;

class SoundGameTest : public taskstest::TasksTest {
protected:
    // The simulated loudness is set through a static call and belongs to no object of the fixture,
    // so it goes back to -1 here; otherwise the 0.5 of the microphone test could reach later
    // tests.
    void TearDown() override {
        engine::AudioCapture::SetSimulatedLoudness(-1);
        TasksTest::TearDown();
    }
    // The wheel's canvas (hidden), with the spin and the laser in its production list.
    SoundGame* Make() {
        mCanvas = engine::GameObject::Create("SoundGameCanvas");
        // Inactive before the component is added, so its references can be filled in and stored
        // values seeded before it first becomes active.
        mCanvas->SetActive(false);
        auto* game = mCanvas->AddComponent<SoundGame>();
        game->m_UIRoot = engine::GameObject::Create("Root", mCanvas->transform());
        game->m_RotationTarget = engine::UI::CreateImage("Wheel", game->m_UIRoot->transform())->gameObject();
        game->m_Progress = engine::UI::CreateSlider("Progress", game->m_UIRoot->transform());
        game->m_RotationCount = engine::UI::CreateText("Rotations", game->m_UIRoot->transform(), "");
        game->m_ItemIcon = engine::UI::CreateImage("Icon", game->m_UIRoot->transform());
        game->m_ItemCount = engine::UI::CreateText("Count", game->m_UIRoot->transform(), "");
        game->m_QuestionMark = engine::UI::CreateImage("Question", game->m_UIRoot->transform());
        // Ids and icons are parallel lists, so both need the same length. Awards take the ids in
        // turn, starting with item 1.
        game->m_ProductionItemIDs = {1, 2};
        game->m_ProtuctionItemIcons = {nullptr, nullptr};
        mGame = game;
        return game;
    }
    // The clock is set before the activation, so whatever runs on activation already sees the new
    // time; the frame after it lets that work finish.
    void Show(const engine::DateTime& at) {
        SetClock(at);
        mCanvas->SetActive(true);
        Step();
    }
    void Hide(const engine::DateTime& at) {
        SetClock(at);
        mCanvas->SetActive(false);
        Step();
    }
    // Runs the wheel for `seconds` (the menu's per-frame call).
    void Turn(float seconds) {
        // Counts 60 frames to a second and drops any fraction: 23.5 s gives 1410 calls.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            mGame->UpdateSoundInput();
            Step();
        }
    }
    // Looks at the root below the canvas, because the component can close the wheel while the
    // canvas itself stays active.
    bool Open() const { return mGame->m_UIRoot->activeSelf(); }

    engine::GameObject* mCanvas = nullptr;
    SoundGame* mGame = nullptr;
};

TEST_F(SoundGameTest, FirstShowOpensWithNoAwardsYet) {
    Make();
    Show(At(2026, 12, 17, 10));
    EXPECT_TRUE(Open());
    EXPECT_EQ(mGame->mCurAwardCount, 0);
    EXPECT_EQ(mGame->m_RotationCount->text(), "0");
}

TEST_F(SoundGameTest, AWholeTurnTakesTwentyFourSeconds) {
    Make();
    Show(At(2026, 12, 17, 10));
    Turn(23.5f);
    EXPECT_EQ(mGame->mCurRotationCount, 0);
    // 23.5 s lies just under the 24 s of a turn and 24.5 s just over it, so the two checks bracket
    // the moment of the first rotation.
    Turn(1.0f);
    EXPECT_EQ(mGame->mCurRotationCount, 1);
    EXPECT_EQ(mGame->m_RotationCount->text(), "1");
}

TEST_F(SoundGameTest, MicrophoneSpeedsTheWheelOnlyOnceSwitchedOn) {
    engine::AudioCapture::SetSimulatedLoudness(0.5f);
    Make();
    Show(At(2026, 12, 17, 10));
    Turn(1);
    EXPECT_EQ(mGame->mSpeedDelta, 0.0f) << "listening waits for the player";
    mGame->OnMicBtn();
    ASSERT_TRUE(mGame->IsListening());
    Turn(1);
    EXPECT_FLOAT_EQ(mGame->mSpeedDelta, 0.5f * SoundGame::kMicSpeedAtFullScale);
    // Only two seconds have been turned, and without the microphone a rotation takes 24, so this
    // one has to come from the added speed.
    EXPECT_GE(mGame->mCurRotationCount, 1);
    EXPECT_TRUE(PlayerPrefs::GetBool(SoundGame::kMicOnKey));
}

// One return to the wheel after a quit at 10:00: the stored rotation count, the time of the return
// and the count expected then.
struct AwayCase {
    const char* name;
    int rotationsBefore;
    engine::DateTime back;
    int expect;
};

TEST_F(SoundGameTest, TimeAwayCountsOneRotationPerTwelveMinutes) {
    // An hour is 60 / 12 = 5 rotations. A week would be 840 but stops at 100, the need of the
    // first award. Eleven minutes is less than one rotation, and a return before the quit adds
    // nothing, so both keep the 3.
    const AwayCase cases[] = {
        {"one hour", 0, At(2026, 12, 17, 11), 5},
        {"a week, capped at the next award", 0, At(2026, 12, 24, 10), 100},
        {"eleven minutes", 3, At(2026, 12, 17, 10, 11), 3},
        {"clock set back", 3, At(2026, 12, 17, 9), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        // There is no canvas before the first case. The step lets the destroy take effect before
        // the next wheel is made.
        if (mCanvas) engine::Object::Destroy(mCanvas);
        Step();
        Make();
        PlayerPrefs::SetInt(SoundGame::kRotationKey, c.rotationsBefore);
        // 8:00 is earlier than every return time here, even 9:00, so no case runs into the check
        // for a clock before the last award.
        PlayerPrefs::SetInt64(SoundGame::kLastAwardTimeKey, At(2026, 12, 17, 8).ToBinary());
        PlayerPrefs::SetInt(SoundGame::kAwardCountKey, 0);
        PlayerPrefs::SetInt64(SoundGame::kQuitTimeKey, At(2026, 12, 17, 10).ToBinary());
        Show(c.back);
        EXPECT_EQ(mGame->mCurRotationCount, c.expect);
    }
}

TEST_F(SoundGameTest, ThreeAwardsADayThenHiddenUntilTomorrow) {
    Make();
    int spins = mItems->GetItemCnt(1), lasers = mItems->GetItemCnt(2);
    Show(At(2026, 12, 17, 10));
    // Rotations needed for the first, second and third award of a day. Starting one short lets a
    // single AddRotation reach the need.
    const int needs[] = {100, 200, 300};
    for (int award = 0; award < 3; ++award) {
        SCOPED_TRACE(award);
        mGame->mCurRotationCount = needs[award] - 1;
        mGame->AddRotation();
        ASSERT_TRUE(mGame->mAnimating);
        // AddRotation only starts the award show; the new award count is checked once the show has
        // ended, which it does within 3 s.
        StepSeconds(3.0f);
        EXPECT_FALSE(mGame->mAnimating);
        EXPECT_EQ(mGame->mCurAwardCount, award + 1);
        EXPECT_EQ(PlayerPrefs::GetInt(SoundGame::kAwardCountKey), award + 1);
    }
    EXPECT_EQ(mItems->GetItemCnt(1), spins + 2) << "the items alternate: spin, laser, spin";
    EXPECT_EQ(mItems->GetItemCnt(2), lasers + 1);
    EXPECT_FALSE(Open());
    EXPECT_EQ(mGame->mCurRotationCount, 0);
    Hide(At(2026, 12, 17, 20));
    Show(At(2026, 12, 17, 21));
    EXPECT_FALSE(Open()) << "the same day stays closed";
    Hide(At(2026, 12, 17, 22));
    // It is the calendar day that counts, not 24 hours: 8:00 is only about 22 hours after the last
    // award.
    Show(At(2026, 12, 18, 8));
    EXPECT_TRUE(Open());
    EXPECT_EQ(mGame->mCurAwardCount, 0);
}

TEST_F(SoundGameTest, LeavingDuringTheAwardShowNeitherLosesNorRepeatsIt) {
    Make();
    int spins = mItems->GetItemCnt(1);
    Show(At(2026, 12, 17, 10));
    mGame->mCurRotationCount = 99;
    mGame->AddRotation();
    // Leaves part of the way through, 1.2 s into a show for which the test above allows 3 s. The
    // award has to be paid by the time the wheel is hidden.
    StepSeconds(1.2f);
    Hide(At(2026, 12, 17, 10, 1));
    EXPECT_EQ(mItems->GetItemCnt(1), spins + 1);
    Show(At(2026, 12, 17, 10, 2));
    EXPECT_EQ(mGame->mCurAwardCount, 1);
    EXPECT_FALSE(mGame->mAnimating);
    // Long enough for a whole show, so an interrupted one that resumed would pay a second time and
    // be noticed.
    StepSeconds(3);
    EXPECT_EQ(mItems->GetItemCnt(1), spins + 1);
}

TEST_F(SoundGameTest, ClockBeforeTheLastAwardIsCheating) {
    Make();
    PlayerPrefs::SetInt64(SoundGame::kLastAwardTimeKey, At(2026, 12, 17, 10).ToBinary());
    // Has to exist before Show, since the message is logged while the wheel is being shown.
    engine::LogCapture log;
    Show(At(2026, 12, 16, 10));
    EXPECT_TRUE(log.Contains("Cheated"));
    EXPECT_FALSE(Open());
}

TEST_F(SoundGameTest, StoredCountersOutOfRangeAreClamped) {
    Make();
    PlayerPrefs::SetInt(SoundGame::kAwardCountKey, 17);
    PlayerPrefs::SetInt(SoundGame::kItemIdxKey, -3);
    PlayerPrefs::SetInt(SoundGame::kRotationKey, -50);
    // On the same day as the show, because an award from an earlier day would start the count
    // again at 0 and hide the clamp from 17 to 3.
    PlayerPrefs::SetInt64(SoundGame::kLastAwardTimeKey, At(2026, 12, 17, 8).ToBinary());
    PlayerPrefs::SetInt64(SoundGame::kQuitTimeKey, At(2026, 12, 17, 9).ToBinary());
    Show(At(2026, 12, 17, 10));
    EXPECT_EQ(mGame->mCurAwardCount, 3);
    EXPECT_EQ(mGame->mCurItemIdx, 0);
    EXPECT_EQ(mGame->mCurRotationCount, 0);
    EXPECT_FALSE(Open());
    // With all three awards taken, a further rotation must not start a show.
    mGame->AddRotation();
    EXPECT_FALSE(mGame->mAnimating);
}

TEST_F(SoundGameTest, QuestionMarkHiddenAfterTwoOpens) {
    Make();
    Show(At(2026, 12, 17, 10));
    EXPECT_TRUE(mGame->m_QuestionMark->gameObject()->activeSelf());
    // Each click counts as one open. The first leaves the mark visible, the second hides it and
    // the stored count is 2.
    mGame->OnClickSoundGameRect();
    EXPECT_TRUE(mGame->m_QuestionMark->gameObject()->activeSelf());
    mGame->OnClickSoundGameRect();
    EXPECT_FALSE(mGame->m_QuestionMark->gameObject()->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(SoundGame::kGuideShowCntKey), 2);
}

}  // namespace
