/*
 * Follows the fish in the centre from their star marks to their places and on to the result stars,
 * and the background fish that dart away from the ball. FishTest builds a small scene by hand, and
 * its tests change the number of fish through the static FishMgr calls, step time and look at
 * positions, active parts, glows and sound. The last three tests use the plain DisplayTest scene
 * instead: two for background fish and one for the shipped templates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DisplayFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/anim/Animator.h"
#include "game/audio/SoundMgr.h"
#include "game/field/BallCenter.h"
#include "game/flow/GameLogic.h"
#include "game/scene/CenterFish.h"
#include "game/scene/DisplayPrefabs.h"
#include "game/scene/Fish.h"
#include "game/scene/FishMgr.h"
#include "game/scene/SceneBg.h"
#include "game/scene/ScoreBar.h"
#include "game/scene/WorldSlider.h"
#include "game/ui/EffectCreator.h"

using namespace engine;
using namespace game;

namespace {

// Moves its object along x every frame (a target that runs away).
struct Runner : public Behaviour {
    // World units per second; Update moves a sixtieth of it, which matches the fixture's frame
    // length.
    float speed = 0;
    void Update() override { transform()->Translate({speed * 1.0f / 60.0f, 0, 0}); }
};

// Places for three fish, relative to the centre. They fill from the last one: fish 0 sits at
// kPlace33, fish 1 at kPlace32 and fish 2 at kPlace31.
const Vec3 kPlace31{-0.5f, -0.3f, 0}, kPlace32{0.5f, -0.3f, 0}, kPlace33{0, 0.4f, 0};

// A game scene in miniature: the centre with its six place markers at (0, -1), a score bar with three
// marks, the fish manager with its stand-by fish, the effect library and the sound manager.
class FishTest : public DisplayTest {
protected:
    // The scene has to be complete before FishMgr::OnMapLoaded, which takes the centre and puts
    // the first fish in place. Tests therefore begin with one fish already there.
    void SetUp() override {
        DisplayTest::SetUp();
        GameObject::Create("GameLogic")->AddComponent<GameLogic>()->mStarBallCount = {40, 25, 10};

        GameObject* bar = GameObject::Create("ScoreBar");
        auto* scoreBar = bar->AddComponent<ScoreBar>();
        auto* slider = bar->AddComponent<WorldSlider>();
        slider->m_Back = SpriteObject("Back", {0, 4, 0}, 4, 0.24f);
        scoreBar->m_ScoreProgress = slider;
        for (int i = 0; i < 3; ++i) scoreBar->m_StarList.emplace_back(SpriteObject("Star", {0, 0, -0.1f}));

        GameObject* c = GameObject::Create("BallCenter");
        c->transform()->SetPosition({0, -1, 0.2f});
        center = c->AddComponent<BallCenter>();
        const std::pair<const char*, Vec3> markers[] = {
            {"FishPos_1", {0, 0, 0}},        {"FishPos_2_1", {-0.4f, 0, 0}}, {"FishPos_2_2", {0.4f, 0, 0}},
            {"FishPos_3_1", kPlace31},       {"FishPos_3_2", kPlace32},      {"FishPos_3_3", kPlace33}};
        for (const auto& [name, pos] : markers) {
            // As children of the centre the markers take local positions, so kPlace33 ends up at
            // (0, -0.6, 0.2) in the world. The fish take on the marker's scale of 0.6 too.
            GameObject* m = GameObject::Create(name, c->transform());
            m->transform()->SetLocalPosition(pos);
            m->transform()->SetLocalScale({0.6f, 0.6f, 1});
        }

        GameObject* fx = GameObject::Create("EffectCreator");
        // The factory counts its calls in glows, so a test can tell how many fish have joined even
        // after the glow objects are gone.
        fx->AddComponent<EffectCreator>()->m_PrefabConfig = {{"StarGlow", [this] {
                                                                ++glows;
                                                                return GameObject::Create("StarGlow");
                                                            }}};

        GameObject* snd = GameObject::Create("SoundMgr");
        auto* sound = snd->AddComponent<SoundMgr>();
        // 44100 samples at 44100 Hz are one second of silence, long enough to be still playing
        // when a test looks a frame later.
        sound->m_SfxConfig = {{"FishInCenter", AudioClip::FromPcm("FishInCenter", std::vector<int16_t>(44100, 0), 1, 44100)}};

        GameObject* m = GameObject::Create("FishMgr");
        mgr = m->AddComponent<FishMgr>();
        mgr->m_FishPrefab = [] {
            GameObject* fish = GameObject::Create("CenterFish");
            auto* cf = fish->AddComponent<CenterFish>();
            // Tail and Fins stand for the two looks of a fish: the first list is active while it
            // swims, the second once it stays in the centre.
            cf->m_ObjsForSwim.emplace_back(GameObject::Create("Tail", fish->transform()));
            cf->m_ObjsForStayInCenter.emplace_back(GameObject::Create("Fins", fish->transform()));
            return fish;
        };
        mgr->m_ScoreBarTrans = GameObject::Create("ScoreBarFishPos")->transform();
        mgr->m_fish = GameObject::Create("StandBy");
        mgr->m_fish1 = GameObject::Create("StandBy1");
        // The new components get a frame before the static calls reach them, and two more
        // afterwards so that the first fish has settled.
        Frames(1);
        ScoreBar::SetMaxBallCount(50);
        FishMgr::OnMapLoaded(center);
        Frames(2);
    }
    // Uses the centre's starting position and ignores its rotation, which is what the places
    // should do as well.
    static Vec3 World(Vec3 local) { return Vec3{0, -1, 0.2f} + local; }
    // ASSERT_NE leaves only this helper, not the calling test: a null fish is reported and not
    // read, and the test goes on.
    static void ExpectAt(CenterFish* fish, Vec3 pos) {
        ASSERT_NE(fish, nullptr);
        Vec3 p = fish->transform()->position();
        EXPECT_NEAR(p.x, pos.x, 1e-4f);
        EXPECT_NEAR(p.y, pos.y, 1e-4f);
        EXPECT_NEAR(p.z, pos.z, 1e-4f);
    }
    // Counts fish in the whole scene, not in the manager's list, so a fish that was dropped from
    // the list but never destroyed would show up.
    int FishObjects() const {
        int n = 0;
        for (GameObject* go : GameObject::AllObjects())
            if (go->IsAlive() && go->GetComponent<CenterFish>()) ++n;
        return n;
    }
    AudioSource* JoinSound() const { return SoundMgr::mInstance->mSfxDic.at("FishInCenter").get(); }

    BallCenter* center = nullptr;
    FishMgr* mgr = nullptr;
    int glows = 0;
};

}  // namespace

TEST_F(FishTest, LevelStartsWithOneFishAndTwoStandBys) {
    EXPECT_EQ(FishMgr::mInstance, mgr);
    ASSERT_EQ(mgr->mFishList.size(), 1u);
    EXPECT_EQ(FishMgr::GetFish(0)->gameObject()->name(), "Fish1");
    ExpectAt(FishMgr::GetFish(0), World(kPlace33));
    EXPECT_FLOAT_EQ(FishMgr::GetFish(0)->transform()->localScale().x, 0.6f);
    // The two stand-bys fill the places that have no fish yet: m_fish the one of fish 1, m_fish1
    // the one of fish 2.
    EXPECT_TRUE(mgr->m_fish->activeSelf());
    EXPECT_NEAR(mgr->m_fish->transform()->position().x, World(kPlace32).x, 1e-4f);
    EXPECT_NEAR(mgr->m_fish1->transform()->position().x, World(kPlace31).x, 1e-4f);
    // The markers stay put while the centre turns.
    ASSERT_NE(mgr->m_CenterFishTrans_3[2].get(), nullptr);
    // The manager has taken the markers off the centre; as children they would swing round with
    // it.
    EXPECT_EQ(mgr->m_CenterFishTrans_3[2]->parent(), nullptr);
    center->transform()->RotateAround(center->transform()->position(), 90);
    // The count stays at one, so no fish is added. The update then sets the fish on its marker
    // again, which must not have moved.
    FishMgr::SetFishCount(1);
    mgr->UpdateCenterFishes();
    ExpectAt(FishMgr::GetFish(0), World(kPlace33));
}

TEST_F(FishTest, TwoStarsInOneBurstBringTwoFishOneAfterTheOther) {
    FishMgr::SetFishCount(3);
    ASSERT_EQ(mgr->mFishList.size(), 3u);
    CenterFish* second = FishMgr::GetFish(1);
    CenterFish* third = FishMgr::GetFish(2);
    EXPECT_EQ(second->gameObject()->name(), "Fish2");
    EXPECT_EQ(third->mIndex, 2);
    // Each new fish waits on its star mark, a little in front of the centre.
    ExpectAt(third, ScoreBar::GetStarWorldPos(2) + Vec3{0, 0, 0.2f - 0.5f});
    // The stand-bys go as soon as the fish are requested, not when they arrive.
    EXPECT_FALSE(mgr->m_fish->activeSelf());
    EXPECT_FALSE(mgr->m_fish1->activeSelf());
    // A fish counts as swimming from its creation, even while it still waits on its star mark.
    EXPECT_TRUE(FishMgr::HasSwimingFish());
    EXPECT_TRUE(second->m_ObjsForSwim[0]->activeSelf());
    EXPECT_FALSE(second->m_ObjsForStayInCenter[0]->activeSelf());

    // One frame is enough for the first fish but must not release the second: they join in turn,
    // each with its own glow.
    Frames(1);
    EXPECT_FALSE(second->IsSwiming()) << "the first joins at once";
    ExpectAt(second, World(kPlace32));
    EXPECT_TRUE(third->IsSwiming());
    EXPECT_EQ(glows, 1);
    EXPECT_TRUE(JoinSound()->isPlaying());
    EXPECT_TRUE(second->m_ObjsForStayInCenter[0]->activeSelf());

    Seconds(0.3f);
    EXPECT_FALSE(FishMgr::HasSwimingFish());
    ExpectAt(third, World(kPlace31));
    EXPECT_EQ(glows, 2);
    ExpectAt(FishMgr::GetFish(0), World(kPlace33));
    Vec3 glow = GameObject::Find("StarGlow")->transform()->position();
    // 0.01 nearer to the camera than the centre, as the camera looks from z = -10.
    EXPECT_NEAR(glow.z, 0.2f - 0.01f, 1e-5f);
    // The last fish joined at some point in the 0.3 s before, so by now even its glow is at least
    // 2.1 s old. Find returns null only when both glows are gone.
    Seconds(2.1f);
    EXPECT_EQ(GameObject::Find("StarGlow"), nullptr) << "the glow lasts 2 s";
}

TEST_F(FishTest, LosingStarsNeverRemovesTheFirstFishAndLeavesPlacesEmpty) {
    FishMgr::SetFishCount(3);
    // Lets both new fish reach their places before any is taken away.
    Seconds(0.5f);
    FishMgr::SetFishCount(2);
    Frames(1);
    EXPECT_EQ(mgr->mFishList.size(), 2u);
    EXPECT_FALSE(mgr->m_fish1->activeSelf()) << "the freed place stays empty";
    // A count of 0 is treated like 1: the first fish stays in either case.
    for (int count : {0, 1}) {
        FishMgr::SetFishCount(count);
        Frames(1);
        ASSERT_EQ(mgr->mFishList.size(), 1u) << count;
        EXPECT_EQ(FishMgr::GetFish(0)->gameObject()->name(), "Fish1");
    }
    // The removed fish are destroyed, not just taken off the list.
    EXPECT_EQ(FishObjects(), 1);
    EXPECT_FALSE(mgr->m_fish->activeSelf());
}

TEST_F(FishTest, AFourthFishHasNoStarMarkAndNoPlace) {
    LogCapture cap;
    FishMgr::SetFishCount(4);
    // The three marks have indexes 0 to 2, so index 3 logs an error and gives the zero point. The
    // usual offset is still added to it, which explains the position below.
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "GetStarWorldPos:idx error"));
    ASSERT_EQ(mgr->mFishList.size(), 4u);
    ExpectAt(FishMgr::GetFish(3), Vec3{0, 0, 0.2f - 0.5f});
    Seconds(1.0f);
    // Without a place to go to, the fish must still stop swimming, or HasSwimingFish would stay
    // true for good.
    EXPECT_FALSE(FishMgr::HasSwimingFish());
}

TEST_F(FishTest, SwimToAResultStarArrivesOrGivesUpAfterItsFlyTime) {
    FishMgr::SetFishCount(2);
    Seconds(0.5f);
    GameObject* star = GameObject::Create("ResultStar");
    star->transform()->SetPosition({1.5f, 2.0f, 0});
    star->transform()->SetLocalScale({1.4f, 1.4f, 1});
    GameObject* far = GameObject::Create("RunawayStar");
    Vec3 fish1 = FishMgr::GetFish(1)->transform()->position();
    far->transform()->SetPosition(fish1 + Vec3{1, 0, 0});  // 1 unit away: 2.5 s of flight at most
    // At 20 units a second the target can't be caught, so this flight can only end by running out
    // of time.
    far->AddComponent<Runner>()->speed = 20;

    int arrived = 0, gaveUp = 0;
    // This call shares its counter with the next one, so arrived == 1 at the end also shows that a
    // bad index never calls back.
    FishMgr::CenterFishMoveToStar(5, star->transform(), 0, [&] { ++arrived; });  // out of range: nothing
    FishMgr::CenterFishMoveToStar(0, star->transform(), 0.2f, [&] { ++arrived; });
    FishMgr::CenterFishMoveToStar(1, far->transform(), 0, [&] { ++gaveUp; });
    EXPECT_TRUE(FishMgr::HasSwimingFish());
    EXPECT_FALSE(mgr->m_fish->activeSelf());

    // The limit of 2.5 s is bracketed: nothing at 2.4 s, done by 2.7 s. The callback therefore
    // reports the end of the flight, whether or not the star was reached.
    Seconds(2.4f);
    EXPECT_EQ(gaveUp, 0);
    Seconds(0.3f);
    EXPECT_EQ(gaveUp, 1) << "the chase ends after its fly time";
    Seconds(5.0f);
    EXPECT_EQ(arrived, 1);
    CenterFish* f0 = FishMgr::GetFish(0);
    EXPECT_FALSE(f0->IsSwiming());
    // Only x and y count for the distance. The limit is 0.5 + 5 / 60, about 0.58.
    Vec3 gap = f0->transform()->position() - star->transform()->position();
    EXPECT_LE(Vec2(gap.x, gap.y).Length(), 0.5f + 5.0f / 60.0f) << "it stops within reach, not on the star";
    // It set out at 0.6 and the star has 1.4, so anything above 1 shows clear growth.
    EXPECT_GT(f0->transform()->localScale().x, 1.0f) << "it grows towards the star's scale";

    // Unlike a lower SetFishCount, DeleteFish can take away the first fish too.
    FishMgr::DeleteFish(f0);
    Frames(1);
    EXPECT_EQ(mgr->mFishList.size(), 1u);
    EXPECT_EQ(FishObjects(), 1);
}

TEST_F(FishTest, UpdateEventPutsFishBackInPlace) {
    FishMgr::GetFish(0)->transform()->SetPosition({3, 3, 3});
    // The handler runs inside FireEvent: the position is checked without a frame in between. The
    // text sent along has no effect on the result.
    EventMgr::FireEvent("UpdateCenterFishes", std::string("ignored"));
    ExpectAt(FishMgr::GetFish(0), World(kPlace33));
    // Switching the manager off clears mInstance and removes its event entry, so no event can
    // reach it any more. The static calls have to cope with the null instance from then on.
    mgr->gameObject()->SetActive(false);
    EXPECT_EQ(FishMgr::mInstance, nullptr);
    EXPECT_FALSE(EventMgr::HasEntry("UpdateCenterFishes"));
    FishMgr::SetFishCount(3);  // no manager: nothing
    EXPECT_EQ(FishMgr::GetFish(0), nullptr);
}

TEST_F(DisplayTest, BackgroundFishDartAwayOncePerDart) {
    GameObject* bg = GameObject::Create("SceneBg");
    auto* sceneBg = bg->AddComponent<SceneBg>();
    SpriteRenderer* r = SpriteObject("Fish_1", {0, 2, 1}, 1.2f, 0.8f);
    r->transform()->SetParent(bg->transform());
    auto* fish = r->gameObject()->AddComponent<Fish>();
    SpriteRenderer* other = SpriteObject("Fish_2", {0, -3, 1});
    other->transform()->SetParent(bg->transform());
    auto* otherFish = other->gameObject()->AddComponent<Fish>();
    // Collects the fish below the SceneBg object, so both must be its children by now.
    sceneBg->InitFishes();
    EXPECT_EQ(sceneBg->mFishList.size(), 2u);
    // mInitPos is filled in by the first frame. The fish may have begun to swim in that frame,
    // which is why its position is set anew below.
    Frames(1);
    EXPECT_EQ(fish->mInitPos, (Vec3{0, 2, 1}));

    // Facing right with the ball on its right: it turns about and darts left.
    fish->transform()->SetPosition({0, 2, 1});
    fish->transform()->SetLocalScale({1, 1, 1});
    // The sprite covers x from -0.6 to 0.6 and y from 1.6 to 2.4. Grown by 0.5 that is -1.1 to 1.1
    // and 1.1 to 2.9, so the ball is inside even though its z is far off. The other fish at y = -3
    // is out of reach.
    sceneBg->SetFlyBallPos({0.9f, 2.2f, -5});  // inside the box grown by 0.5 on each side
    EXPECT_TRUE(fish->mRushing);
    EXPECT_FALSE(otherFish->mRushing);
    // A negative x scale means that the fish faces left.
    EXPECT_LT(fish->transform()->localScale().x, 0);
    Seconds(0.4f);
    sceneBg->SetFlyBallPos({-1.0f, 2.0f, 0});  // ignored while darting
    // 0.75 s into the dart the fish is 2 units to the left at the same height; 0.1 s later the
    // dart is over and it can be startled again.
    Seconds(0.35f);
    EXPECT_NEAR(fish->transform()->position().x, -2.0f, 0.05f);
    EXPECT_FLOAT_EQ(fish->transform()->position().y, 2.0f);
    EXPECT_LT(fish->transform()->localScale().x, 0) << "the second warning did not turn it";
    Seconds(0.1f);
    EXPECT_FALSE(fish->mRushing);

    // The fish darts 2 units away from the danger and turns only if it faces the danger. With
    // scale -1 it faces left, so a danger at -0.2 makes it turn and go right, while one at 0.2
    // lets it go straight on.
    struct Case {
        float scaleX, danger;  // danger x relative to the fish
        float dx;
        bool turns;
    } cases[] = {{1, -0.2f, 2, false}, {-1, -0.2f, 2, true}, {-1, 0.2f, -2, false}};
    for (const Case& c : cases) {
        // Gives the dart before time to end, as a fish that is still darting ignores a new
        // warning.
        Seconds(1.0f);
        fish->transform()->SetLocalScale({c.scaleX, 1, 1});
        Vec3 p = fish->transform()->position();
        fish->Rush(p + Vec3{c.danger, 0, 0});
        ASSERT_TRUE(fish->mRushing);
        // The product is negative only if the scale has changed its sign, which is what a turn
        // does.
        EXPECT_EQ(fish->transform()->localScale().x * c.scaleX < 0, c.turns);
        Seconds(0.8f);
        EXPECT_NEAR(fish->transform()->position().x, p.x + c.dx, 0.05f);
    }
}

TEST_F(DisplayTest, BackgroundFishSwimAroundTheirStartingHeight) {
    auto* fish = SpriteObject("Fish_3", {0, 1, 2})->gameObject()->AddComponent<Fish>();
    // Both start at 0, the fish's own x, so the starting point is part of the range.
    float minX = 0, maxX = 0;
    // 1200 frames, or 20 s. The checks inside are ASSERTs, so the first bad frame ends the test
    // instead of filling the log.
    for (int i = 0; i < 60 * 20; ++i) {
        Frames(1);
        Vec3 p = fish->transform()->position();
        ASSERT_GE(p.y, 0.5f - 1e-4f);
        // The fish starts at y = 1 and may drift half a unit either way.
        ASSERT_LE(p.y, 1.5f + 1e-4f);
        ASSERT_FLOAT_EQ(p.z, 2.0f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_GT(maxX - minX, 2.0f) << "it travels";
    EXPECT_LE(maxX, 8.0f + 1e-4f);
    EXPECT_GE(minX, -4.0f - 1e-4f);
}

TEST_F(DisplayTest, ShippedTemplatesFitTheFishManagerAndTheBackground) {
    Resources::SetRoot(OV_RESOURCE_DIR);
    // Comes before the Instantiate calls below, which ask for these templates by name.
    DisplayPrefabs::Register();
    GameObject* c = GameObject::Create("BallCenter");
    auto* center = c->AddComponent<BallCenter>();
    // The places must be there before OnMapLoaded looks for them.
    DisplayPrefabs::AddFishPlaces(c->transform());
    auto* mgr = GameObject::Create("FishMgr")->AddComponent<FishMgr>();
    mgr->m_FishPrefab = [] { return Resources::Instantiate(DisplayPrefabs::kCenterFish); };
    mgr->m_fish = Resources::Instantiate(DisplayPrefabs::kStandByFish);
    mgr->m_fish1 = Resources::Instantiate(DisplayPrefabs::kStandByFish);
    Frames(1);
    // Starts here so that the count covers the map load and the two frames after it, not the
    // setup.
    LogCapture cap;
    FishMgr::OnMapLoaded(center);
    Frames(2);
    EXPECT_EQ(cap.Count(LogLevel::Error), 0) << "every place marker is found";
    CenterFish* fish = FishMgr::GetFish(0);
    ASSERT_NE(fish, nullptr);
    ASSERT_NE(fish->m_Animatior.get(), nullptr);
    EXPECT_EQ(fish->m_Animatior->CurrentState(), "Idle");
    fish->SpecialIdle();
    // The new state is looked at after the animator has had a frame.
    Frames(1);
    EXPECT_NE(fish->m_Animatior->CurrentState(), "Idle") << "a special idle plays one of the two variants";

    GameObject* bgRoot = GameObject::Create("SceneBgRoot");
    auto* sceneBg = bgRoot->AddComponent<SceneBg>();
    GameObject* bg = Resources::Instantiate("SceneBg/Abyss");
    ASSERT_NE(bg, nullptr);
    bg->transform()->SetParent(bgRoot->transform(), false);
    sceneBg->InitFishes();
    EXPECT_EQ(sceneBg->mFishList.size(), 4u);

    GameObject* bar = DisplayPrefabs::MakeScoreBar();
    EXPECT_EQ(bar->GetComponent<ScoreBar>()->m_StarList.size(), 3u);
    // Only the checks below need the art files. GTEST_SKIP leaves the test here, so everything
    // above is checked in a build without art as well.
    if (!std::filesystem::exists(std::filesystem::path(OV_RESOURCE_DIR) / "Fish" / "CenterFish_Idle_0.png"))
        GTEST_SKIP() << "art not generated in this build";
    auto* body = fish->m_Animatior->GetComponent<SpriteRenderer>();
    ASSERT_NE(body->sprite(), nullptr);
    EXPECT_NEAR(body->sprite()->size().x, 0.96f, 1e-4f);
    Vec3 corners[4];
    bar->GetComponent<WorldSlider>()->GetWorldCorners(corners);
    // Corners 0 and 2 lie on opposite sides, so their x values differ by the bar's width, 4 units
    // as in the hand-built scene.
    EXPECT_NEAR(corners[2].x - corners[0].x, 4.0f, 1e-4f);
}
