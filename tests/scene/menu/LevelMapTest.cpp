#include <cmath>

#include "MenuFixture.h"
#include "engine/core/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/items/ItemMgr.h"
#include "game/levelmap/LevelSplitLine.h"
#include "game/services/AdMediation.h"
#include "game/tasks/UnlockMgr.h"

namespace menutest {
namespace {

// A rewarded video that is ready and is watched to its end, or not.
class ScriptedAds : public game::IAdMediation {
public:
    bool ready = true;
    bool completes = true;
    void SetUserConsent(bool) override {}
    void Initialize() override {}
    bool IsInterstitialAvailable() override { return false; }
    void ShowInterstitial(std::function<void()>) override {}
    bool IsRewardVideoAvailable() override { return ready; }
    void ShowRewardVideo(std::function<void(bool)> onComplete) override { onComplete(completes); }
    bool IsBannerAvailable() override { return false; }
    void ShowBanner(game::EBannerPosition, game::EBannerType) override {}
};

TEST_F(MenuTest, LockedIconsDoNothing) {
    OpenMap();
    TapAt(IconScreenPoint(2));
    EXPECT_FALSE(game::ScreenSwitchBlackout::IsShowing());
    EXPECT_FALSE(StartsLevel());
    // Called by hand, the screen still refuses a level that is not open.
    Map()->OnLevelIconClick("5");
    EXPECT_FALSE(StartsLevel());
}

// A touch on an icon starts its level unless the pointer travelled more than 10 pixels up or down
// on the way; a drag that ended elsewhere leaves the next tap alone.
TEST_F(MenuTest, ATouchStartsALevelUnlessItDraggedTheMap) {
    struct Case {
        const char* what;
        float travel;     // pixels up, then back
        bool endOnIcon;   // otherwise the drag ends far from the icons and the icon is tapped after it
        bool starts;
    };
    const Case cases[] = {
        {"a tap", 0, true, true},
        {"a touch that wobbles 10 px", 10, true, true},
        {"a drag of 40 px back onto the icon", 40, true, false},
        {"a tap after a drag that ended away from the icons", 40, false, true},
    };
    for (const Case& c : cases) {
        OpenMap();
        const engine::Vec2 icon = IconScreenPoint(1);
        const engine::Vec2 away = icon + engine::Vec2{0, c.travel};
        if (c.endOnIcon) {
            engine::Input::InjectPointerDown(icon.x, icon.y);
            Frames(1);
            for (engine::Vec2 p : {away, icon}) {
                engine::Input::InjectPointerMove(p.x, p.y);
                Frames(1);
            }
            engine::Input::InjectPointerUp(icon.x, icon.y);
            Frames(1);
        } else {
            const engine::Vec2 empty{40, 500};
            Drag(empty, empty + engine::Vec2{0, c.travel}, 4);
            Seconds(0.5f);  // the glide ends
            TapAt(IconScreenPoint(1));
        }
        EXPECT_EQ(StartsLevel(), c.starts) << c.what;
    }
}

TEST_F(MenuTest, TheMapGlidesAfterAFlickAndNeverPassesItsEnds) {
    OpenMap();
    game::LevelScroller* s = Scroller();
    ASSERT_LT(s->m_LevelIconRoot_MinY, s->m_LevelIconRoot_MaxY - 50.0f) << "ten routes are far taller than the screen";
    EXPECT_FLOAT_EQ(RootY(), s->m_LevelIconRoot_MaxY);
    auto inside = [s] { return RootY() >= s->m_LevelIconRoot_MinY - 1e-4f && RootY() <= s->m_LevelIconRoot_MaxY + 1e-4f; };

    // A quick flick downwards (the content moves down, showing later routes) keeps going after the release.
    Drag({320, 700}, {320, 400}, 5);
    const float released = RootY();
    float speed = s->mMoveSpeed;
    ASSERT_LT(speed, -10.0f);
    int frames = 0;
    while (s->mMoveSpeed != 0 && frames < 600) {
        Frames(1);
        ++frames;
        EXPECT_TRUE(inside());
        if (s->mMoveSpeed != 0) EXPECT_NEAR(s->mMoveSpeed, speed * game::LevelScroller::kInertiaDecay, 1e-3f);
        speed = s->mMoveSpeed;
    }
    EXPECT_LT(RootY(), released - 1.0f) << "the map glided on";
    EXPECT_GT(frames, 10);

    // Dragging far past either end stops there.
    for (int i = 0; i < 16; ++i) {
        Drag({320, 800}, {320, 160}, 3);
        EXPECT_TRUE(inside());
    }
    Seconds(2);
    EXPECT_FLOAT_EQ(RootY(), s->m_LevelIconRoot_MinY) << "the top of the map";
    for (int i = 0; i < 16; ++i) {
        Drag({320, 160}, {320, 800}, 3);
        EXPECT_TRUE(inside());
    }
    Seconds(2);
    EXPECT_FLOAT_EQ(RootY(), s->m_LevelIconRoot_MaxY) << "the bottom of the map";

    // A frame of no length moves nothing and divides by nothing.
    Drag({320, 300}, {320, 500}, 2);
    engine::Engine::Step(0.0f);
    EXPECT_TRUE(inside());
    EXPECT_TRUE(std::isfinite(RootY()));
}

TEST_F(MenuTest, AutoScrollCentresTheIconAfterTheGivenLevel) {
    OpenMap();
    Scroller()->AutoScrollToLevel(19);
    const float centre = static_cast<float>(engine::Screen::height() / 2);
    EXPECT_NEAR(IconScreenPoint(20).y, centre, 0.5f) << "Route_2/Level_10";
    const float before = RootY();
    Scroller()->AutoScrollToLevel(0);
    Scroller()->AutoScrollToLevel(100000);  // no such route
    EXPECT_FLOAT_EQ(RootY(), before);
}

// The map holds every level of the table, and its far end brings the last one on screen.
TEST_F(MenuTest, TheMapScrollsToItsLastLevel) {
    OpenMap();
    const int last = static_cast<int>(Map()->mLevelIconDic.size());
    ASSERT_EQ(last, 300);
    ASSERT_NE(Icon(last), nullptr);
    for (int i = 0; i < 80 && RootY() > Scroller()->m_LevelIconRoot_MinY; ++i) Drag({320, 800}, {320, 160}, 3);
    Seconds(2);
    ASSERT_FLOAT_EQ(RootY(), Scroller()->m_LevelIconRoot_MinY);
    const engine::Vec2 p = IconScreenPoint(last);
    EXPECT_TRUE(p.x > 0 && p.x < engine::Screen::width() && p.y > 0 && p.y < engine::Screen::height())
        << "level " << last << " at " << p.x << "," << p.y;
}

// A player who passed the whole first route with 14 stars, one short of the gate at level 11.
TEST_F(MenuTest, IconsAndTheGateShowThePlayersProgress) {
    game::GlobalData::sCurPassedLevel = 10;
    for (int level = 1; level <= 10; ++level) game::GlobalData::SetLevelStars(level, level <= 4 ? 2 : 1);
    ASSERT_EQ(game::GlobalData::StarCount(), 14);
    game::UnlockMgr::UpdateLockStates();
    OpenMap();
    for (int level = 1; level <= 10; ++level) {
        game::LevelIcon* icon = Icon(level);
        EXPECT_TRUE(icon->IsOpen()) << level;
        EXPECT_EQ(icon->stars->sprite(), icon->starsSprites[static_cast<size_t>(game::GlobalData::GetLevelStars(level))]);
    }
    EXPECT_FALSE(Icon(11)->IsOpen()) << "behind the gate";
    EXPECT_FALSE(Icon(11)->mIsCurLevel);
    EXPECT_EQ(Map()->mNextLockedLevel, 11);

    engine::GameObject* gate = TapTarget::Find("Route_1/SplitLine");
    ASSERT_NE(gate, nullptr);
    auto* line = gate->GetComponent<game::LevelSplitLine>();
    EXPECT_EQ(line->mNextLevelNumber, 11);
    EXPECT_EQ(line->m_StarCountText->text(), "1") << "15 stars open it";
    EXPECT_TRUE(game::GuideMgr::IsShowing() || game::GuideMgr::mInstance->mGuideFinishCountDic.count(game::Menu_Level::kUnlockGuide))
        << "the unlock guide is shown to a player at the end of the first route";
}

// A video watched to its end gives two of each item, and the counts on the map follow.
TEST_F(MenuTest, TheVideoButtonGivesTwoOfEachItem) {
    auto ads = std::make_shared<ScriptedAds>();
    game::AdMediation::SetInstance(ads);
    OpenMap();
    game::ItemMgr* items = game::ItemMgr::mInstance;
    const int spins = items->GetItemCnt(game::ItemMgr::SpinItemID), lasers = items->GetItemCnt(game::ItemMgr::LaserItemID);
    ads->completes = false;
    Tap("WatchAdBtn");
    EXPECT_EQ(items->GetItemCnt(game::ItemMgr::SpinItemID), spins) << "a video left early gives nothing";
    ads->completes = true;
    Tap("WatchAdBtn");
    EXPECT_EQ(items->GetItemCnt(game::ItemMgr::SpinItemID), spins + 2);
    EXPECT_EQ(items->GetItemCnt(game::ItemMgr::LaserItemID), lasers + 2);
    EXPECT_EQ(Map()->m_SpinCount->text(), std::to_string(spins + 2));
    EXPECT_EQ(Map()->m_LaserCount->text(), std::to_string(lasers + 2));

    // Without a video to show the button is not offered.
    ads->ready = false;
    OpenMap();
    EXPECT_EQ(TapTarget::Find("WatchAdBtn"), nullptr);
    game::AdMediation::SetInstance(nullptr);
}

}  // namespace
}  // namespace menutest
