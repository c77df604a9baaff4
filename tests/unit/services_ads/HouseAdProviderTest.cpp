/*
 * Runs the ads manager against the house provider, which draws its own ad cards instead of calling
 * a network. Video() or Full() opens a card, the game's time scale drops to 0 while the card
 * counts on, and its end restores the scale and, for a finished video, grants the items. The first
 * fixture drives the cards by stepping time and calling them directly. The second adds a screen
 * and pointer input and works through real clicks and raycasts.
 */
#include "AdsFixture.h"

#include <cstdlib>

#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "game/services/HouseAdCard.h"
#include "game/services/HouseAdProvider.h"

using namespace adstest;
using game::AdsManager;
using game::HouseAdCard;
using game::HouseAdProvider;
using game::ItemMgr;

namespace {

// The house provider in place of the scripted one, with the ad switches cleared.
class HouseAdsTest : public AdsTest {
protected:
    // The switches are environment variables, so values from the developer's shell could change
    // the results. They are cleared here and again in TearDown, so that no test leaves one behind
    // for the next.
    void SetUp() override {
        for (auto name : {HouseAdProvider::kAdsSetting, HouseAdProvider::kInterstitialsSetting,
                          HouseAdProvider::kRewardedSetting})
            ::unsetenv(std::string(name).c_str());
        AdsTest::SetUp();
        mHouse = std::make_shared<HouseAdProvider>();
        // Replaces the fake that the base SetUp installed. It has to come before AddAdsManager,
        // because the manager initialises whichever service is installed when it is enabled, and
        // this provider offers no ads until then.
        game::AdMediation::SetInstance(mHouse);
        mAds = AddAdsManager();
        Step();
    }
    void TearDown() override {
        for (auto name : {HouseAdProvider::kAdsSetting, HouseAdProvider::kInterstitialsSetting,
                          HouseAdProvider::kRewardedSetting})
            ::unsetenv(std::string(name).c_str());
        AdsTest::TearDown();
    }
    std::shared_ptr<HouseAdProvider> mHouse;
    AdsManager* mAds = nullptr;
};

TEST_F(HouseAdsTest, ReadyOnlyAfterInitialisationAndWithoutConsent) {
    // Never initialised, so it has nothing to offer, while mHouse was set up by the manager in
    // SetUp.
    HouseAdProvider fresh;
    EXPECT_FALSE(fresh.IsRewardVideoAvailable());
    EXPECT_FALSE(fresh.IsInterstitialAvailable());
    EXPECT_TRUE(mHouse->initialized());
    EXPECT_FALSE(mHouse->consent());
    EXPECT_TRUE(mHouse->IsRewardVideoAvailable());
    EXPECT_TRUE(mHouse->IsInterstitialAvailable());
    EXPECT_FALSE(mHouse->IsBannerAvailable());
}

TEST_F(HouseAdsTest, VideoWatchedToTheEndCompletesAfterItsCountdown) {
    mAds->Video();
    HouseAdCard* card = mHouse->currentCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->countdown(), 5);
    EXPECT_FALSE(mHouse->IsRewardVideoAvailable()) << "one ad at a time";
    EXPECT_FALSE(mHouse->IsInterstitialAvailable());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the game waits behind the ad";
    // The countdown moves although the time scale is 0, so it does not depend on scaled time. It
    // rounds up: 5 - 2.5 leaves 2.5 seconds, shown as 3.
    StepSeconds(2.5f);
    EXPECT_EQ(card->countdown(), 3);
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::SpinItemID), 1);
    // 2.5 + 2.6 = 5.1 seconds, just past the five the video lasts.
    StepSeconds(2.6f);
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::SpinItemID), 2);
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::LaserItemID), 2);
    EXPECT_EQ(mIapSuccess.size(), 1u);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The grant and the restored speed come first; the card is only certain to be gone a frame
    // later, and then the next ad is available.
    Step();
    EXPECT_EQ(mHouse->currentCard(), nullptr);
    EXPECT_TRUE(mHouse->IsRewardVideoAvailable());
}

TEST_F(HouseAdsTest, VideoClosedEarlyIsNotCompleted) {
    mAds->Video();
    StepSeconds(4.0f);
    ASSERT_NE(mHouse->currentCard(), nullptr);
    mHouse->currentCard()->OnCloseBtn();
    // 4 + 3 = 7 seconds is well past the end of the countdown, so a completion still pending after
    // the early close would show up as a grant.
    StepSeconds(3.0f);
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::SpinItemID), 1);
    EXPECT_TRUE(mIapSuccess.empty());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(HouseAdsTest, HeadlessInterstitialClosesItselfWhenItsCloseButtonAppears) {
    mAds->Full();
    // Held through a Ptr because the card destroys itself during the test and the last check has
    // to see that.
    engine::Ptr<HouseAdCard> card(mHouse->currentCard());
    ASSERT_TRUE(card);
    // A close request before the button is shown must be ignored, otherwise the card would already
    // be finished at the checks after 1.5 seconds.
    card->OnCloseBtn();  // no button yet
    StepSeconds(1.5f);
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->finished());
    EXPECT_FALSE(card->closeButtonShown());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // 1.5 + 0.6 = 2.1 seconds passes the two-second mark at which the button is due. Without a
    // screen nobody can press it, so the card closes by itself.
    StepSeconds(0.6f);
    EXPECT_FALSE(card) << "closed and gone";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(mHouse->IsInterstitialAvailable());
    EXPECT_TRUE(mIapSuccess.empty());
}

TEST_F(HouseAdsTest, SettingsSwitchTheAdsOff) {
    // One switch setting and what it should leave available. The general switch turns off both
    // kinds, the other two only their own, and "0", "off" and "false" are among the values that
    // mean off.
    struct Case {
        const char* name;
        const char* value;
        bool interstitial, video;
    } cases[] = {
        {"ORBVORTEX_ADS", "0", false, false},
        {"ORBVORTEX_ADS", "off", false, false},
        {"ORBVORTEX_INTERSTITIALS", "0", false, true},
        {"ORBVORTEX_REWARDED_ADS", "false", true, false},
        {"ORBVORTEX_REWARDED_ADS", "1", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        ::setenv(c.name, c.value, 1);
        // The provider was initialised long before the variable changed, so it must read the
        // setting each time it is asked rather than keep a copy.
        EXPECT_EQ(mHouse->IsInterstitialAvailable(), c.interstitial);
        EXPECT_EQ(mHouse->IsRewardVideoAvailable(), c.video);
        ::unsetenv(c.name);
    }
    ::setenv("ORBVORTEX_REWARDED_ADS", "0", 1);
    mAds->Video();
    EXPECT_EQ(mHouse->currentCard(), nullptr) << "a switched-off video is not shown";
}

TEST_F(HouseAdsTest, ACardSurvivesASceneChange) {
    // An empty scene is enough: loading it replaces the current one, which would take along a card
    // that belonged to it.
    engine::SceneManager::RegisterScene("Game", [] {});
    mAds->Video();
    engine::SceneManager::LoadScene("Game");
    // The countdown has to run on across the load, and the callback must still reach the manager
    // and the items: 5.2 seconds is just past the five needed.
    StepSeconds(5.2f);
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::SpinItemID), 2);
}

}  // namespace

namespace {

// The cards through the pointer, as a player meets them.
class HouseAdScreenTest : public HouseAdsTest {
protected:
    void SetUp() override {
        HouseAdsTest::SetUp();
        engine::InputSystem::Init(false);
        engine::Screen::SetSize(640, 960);
    }
    // The base goes first, so the world and its cards are torn down before the renderer is shut
    // down.
    void TearDown() override {
        HouseAdsTest::TearDown();
        engine::RenderSystem::Shutdown();
    }
    // Presses and releases at the centre of a rectangle, taken as the midpoint of two opposite
    // corners. Press and release get a frame each, so the event system sees them as two separate
    // changes and forms a click.
    static void Click(engine::Transform* t) {
        engine::Vec3 c[4];
        engine::RectTransform::Of(t)->GetWorldCorners(c);
        float x = (c[0].x + c[2].x) / 2, y = (c[0].y + c[2].y) / 2;
        engine::Input::InjectPointerDown(x, y);
        Step();
        engine::Input::InjectPointerUp(x, y);
        Step();
    }
    // Null when no card is open. It looks the button up afresh on each call, so tests hold no
    // pointer to a card that may have gone. An inactive button is still found.
    engine::Transform* CloseButton() const {
        return mHouse->currentCard() ? mHouse->currentCard()->transform()->Find("Card/CloseBtn") : nullptr;
    }
};

TEST_F(HouseAdScreenTest, TheCardCoversTheScreenAndItsCloseButtonForfeitsAnUnfinishedVideo) {
    mAds->Video();
    Step();
    // The point lies 5 units from the corner of a 640 by 960 screen, so a hit there shows that the
    // card reaches the edges and not just the middle.
    EXPECT_FALSE(engine::EventSystem::RaycastAll({5, 5}).empty()) << "nothing behind the ad can be touched";
    engine::Transform* close = CloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->gameObject()->activeInHierarchy()) << "a video can be closed at any time";
    engine::Text* countdown = mHouse->currentCard()->transform()->Find("Card/Countdown")->gameObject()->GetComponent<engine::Text>();
    ASSERT_NE(countdown, nullptr);
    StepSeconds(1.0f);
    EXPECT_EQ(countdown->text(), "4");  // no string table loaded: the bare number
    Click(close);
    // Gives the closed card a further frame to be destroyed before the provider is asked for it.
    Step();
    EXPECT_EQ(mHouse->currentCard(), nullptr);
    EXPECT_EQ(mItems->GetItemCnt(ItemMgr::SpinItemID), 1);
    EXPECT_TRUE(mIapSuccess.empty());
}

TEST_F(HouseAdScreenTest, TheInterstitialsCloseButtonAppearsAfterTwoSeconds) {
    mAds->Full();
    Step();
    ASSERT_NE(CloseButton(), nullptr);
    // The button exists from the start but is inactive, so the pointer cannot reach it. It must
    // still be so at 1.9 seconds, just short of the two-second mark.
    EXPECT_FALSE(CloseButton()->gameObject()->activeInHierarchy());
    StepSeconds(1.9f);
    ASSERT_NE(CloseButton(), nullptr);
    EXPECT_FALSE(CloseButton()->gameObject()->activeInHierarchy());
}

}  // namespace
