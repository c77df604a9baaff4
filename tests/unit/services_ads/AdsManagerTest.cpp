/*
 * Checks how the ads manager reacts to a mediation service whose answers are scripted. A test adds
 * the manager, asks for a video, an interstitial or a banner, and then ends the ad through the
 * fake, either by hand or with autoComplete. The outcome is read from the fake's call list, the
 * item counts and the collected events. A fresh player holds one of each item, so a count of 2
 * means one grant and 1 means none.
 */
#include "AdsFixture.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

using namespace adstest;
using engine::LogCapture;
using engine::LogLevel;
using game::AdsManager;
using game::ItemMgr;

namespace {

TEST_F(AdsTest, EnablingGivesNoConsentThenInitialises) {
    AddAdsManager();
    // Stops the test here if calls are missing, since the next lines index the list.
    ASSERT_GE(mFake->calls.size(), 2u);
    EXPECT_EQ(mFake->calls[0], "consent:false");
    EXPECT_EQ(mFake->calls[1], "init");
    EXPECT_NE(AdsManager::Ins, nullptr);
}

TEST_F(AdsTest, CompletedVideoGrantsOneSpinAndOneLaserOnce) {
    AdsManager* ads = AddAdsManager();
    LogCapture cap;
    ads->Video();
    EXPECT_EQ(mFake->Count("video"), 1);
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::SpinItemID), 1) << "nothing before the video ends";
    mFake->FinishVideo(true);
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::SpinItemID), 2);
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::LaserItemID), 2);
    // The saved form is id,count pairs joined by a bar: items 1 and 2, two of each.
    EXPECT_EQ(engine::PlayerPrefs::GetString("ItemData"), "1,2|2,2");
    EXPECT_EQ(mIapSuccess, std::vector<std::string>{""});
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "UmengMgr.Bonus(Spin,1)"));
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "UmengMgr.Bonus(Laser,1)"));
}

TEST_F(AdsTest, AbortedOrUnavailableVideoGrantsNothing) {
    AdsManager* ads = AddAdsManager();
    ads->Video();
    mFake->FinishVideo(false);
    mFake->videoAvailable = false;
    ads->Video();
    EXPECT_EQ(mFake->Count("video"), 1) << "nothing is shown when no video is ready";
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::SpinItemID), 1);
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::LaserItemID), 1);
    EXPECT_TRUE(mIapSuccess.empty());
}

TEST_F(AdsTest, AVideoThatReportsTwiceGrantsOnce) {
    AdsManager* ads = AddAdsManager();
    // With autoComplete set, both completion calls arrive inside Video() itself, before it
    // returns. The count must go from 1 to 2, not to 3.
    mFake->completionCallsPerVideo = 2;
    mFake->autoComplete = true;
    ads->Video();
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::SpinItemID), 2);
    EXPECT_EQ(mIapSuccess.size(), 1u);
    ads->Video();  // a second video is a new grant
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::SpinItemID), 3);
}

TEST_F(AdsTest, InterstitialShowsWhenReadyAndItsCloseRestoresNormalSpeed) {
    AdsManager* ads = AddAdsManager();
    mFake->interstitialAvailable = false;
    ads->Full();
    EXPECT_EQ(mFake->Count("interstitial"), 0);
    mFake->interstitialAvailable = true;
    ads->Full();
    EXPECT_EQ(mFake->Count("interstitial"), 1);
    // The fake does not stop the game, so the test does it to give the close callback something to
    // restore.
    engine::Time::SetTimeScale(0);
    mFake->CloseInterstitial();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(mIapSuccess.empty()) << "an interstitial grants nothing";
}

TEST_F(AdsTest, ASecondManagerDestroysItselfAndTheFirstKeepsWorking) {
    engine::SceneManager::RegisterScene("Menu", [] {});
    AdsManager* first = AddAdsManager("AdsManager");
    Step();
    engine::SceneManager::LoadScene("Menu");
    Step();
    ASSERT_EQ(AdsManager::Ins, first) << "survives the scene change";
    // Enabling a manager adds a consent and an init call, so an unchanged count shows that the
    // duplicate did neither.
    const size_t callsBefore = mFake->calls.size();
    engine::GameObject* secondObj = engine::GameObject::Create("AdsManager2");
    secondObj->AddComponent<AdsManager>();
    // The Ptr turns empty when its object is destroyed, where the raw pointer would dangle after
    // the step.
    engine::Ptr<engine::GameObject> second(secondObj);
    Step();
    EXPECT_FALSE(second) << "the duplicate is gone";
    EXPECT_EQ(AdsManager::Ins, first);
    EXPECT_EQ(mFake->calls.size(), callsBefore) << "the duplicate does not set up the service again";
    mFake->autoComplete = true;
    AdsManager::Ins->Video();
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::LaserItemID), 2);
}

TEST_F(AdsTest, CompletionWithoutItemManagerStillReports) {
    AdsManager* ads = AddAdsManager();
    // The item manager lives on the root and goes with it. The step completes the destruction,
    // after which its static instance is null and the grant has nowhere to go, yet the event must
    // still fire.
    engine::Object::Destroy(mRoot);
    Step();
    ASSERT_EQ(ItemMgr::mInstance, nullptr);
    mFake->autoComplete = true;
    ads->Video();
    EXPECT_EQ(mIapSuccess.size(), 1u);
}

TEST_F(AdsTest, BannerRoutineWaitsForABannerThenShowsASmartOneAtTheBottom) {
    AdsManager* ads = AddAdsManager();
    ads->StartCoroutine(ads->WaitShowBanner());
    // Five frames without a banner show that the routine keeps waiting instead of giving up or
    // showing one anyway.
    Step(5);
    EXPECT_EQ(mFake->Count("banner:bottom:smart"), 0);
    mFake->bannerAvailable = true;
    Step(2);
    EXPECT_EQ(mFake->Count("banner:bottom:smart"), 1);
}

}  // namespace
