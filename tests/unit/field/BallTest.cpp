/*
 * Drives single balls and frame animations through the headless frame loop and checks what they
 * show. The ball tests build a ball from the template, change its kind, colour or ice state, step
 * frames and read the main sprite, the mask layer and the animation on that layer. The animation
 * tests build a FrameAnim by hand and record its frame index over time. Both rely on the fixture's
 * fixed step of 1/60 s, from which the expected fades, angles and indices follow.
 */
#include "FieldFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/field/FrameAnim.h"

using namespace game;
using engine::Color;
using fieldtest::FieldTest;

namespace {

// The template and the textures are registered by the fixture's SetUp, so this works only inside a
// running FieldTest.
Ball* NewBall(EBallType t, EColorType c) {
    auto* obj = engine::Resources::Instantiate("BallPrefabs/Ball");
    Ball* b = obj->GetComponent<Ball>();
    b->Init(t, c, 0, 0, 0);
    return b;
}

bool MaskShown(Ball* b) { return b->m_MaskLayer->gameObject()->activeSelf(); }

}  // namespace

TEST_F(FieldTest, KindAndColourChooseTheLook) {
    struct Case {
        EBallType type;
        std::shared_ptr<engine::Sprite> main;
        float mainAlpha;
        bool mask;
        std::shared_ptr<engine::Sprite> maskSprite;
    };
    const Case cases[] = {
        {EBallType::Color, Ball::GetBallSprite(EColorType::Blue), 1, false, nullptr},
        {EBallType::Ice, Ball::GetBallSprite(EColorType::Blue), 1, true, Ball::IceSprite()},
        {EBallType::Stone, Ball::StoneSprite(), 1, false, nullptr},
        {EBallType::Bomb, Ball::BombSprite(), 1, false, nullptr},
        {EBallType::IcyBomb, Ball::GetBallSprite(EColorType::Blue), 1, true, Ball::IcyBombSprite()},
    };
    for (const auto& c : cases) {
        Ball* b = NewBall(EBallType::Spliting, EColorType::Red);  // start from an animated look
        b->SetBallType(c.type, EColorType::Blue);
        EXPECT_EQ(b->SpriteRendererOf()->sprite(), c.main) << BallTypeName(c.type);
        EXPECT_EQ(b->SpriteRendererOf()->color().a, c.mainAlpha);
        EXPECT_EQ(MaskShown(b), c.mask) << BallTypeName(c.type);
        // The ball began as Spliting with its overlay animation running; a change to a still kind
        // has to switch that off, or frames would go on replacing the mask sprite.
        EXPECT_FALSE(b->m_MaskLayerFramAnim->enabled());
        if (c.mask) {
            EXPECT_EQ(b->m_MaskLayer->sprite(), c.maskSprite);
        }
        EXPECT_EQ(b->mColorType, EColorType::Blue);
    }
    // Without this check the sprite comparisons above could pass with null on both sides.
    ASSERT_NE(Ball::GetBallSprite(EColorType::Blue), nullptr);
    EXPECT_NE(Ball::GetBallSprite(EColorType::Blue), Ball::GetBallSprite(EColorType::Red));
    // Max is not a drawable colour and yields no sprite.
    EXPECT_EQ(Ball::GetBallSprite(EColorType::Max), nullptr);

    Ball* ice = NewBall(EBallType::Ice, EColorType::Red);
    // A new ice overlay starts almost invisible and fades in over the following frames; no frame
    // has run yet.
    EXPECT_FLOAT_EQ(ice->m_MaskLayer->color().a, 0.1f);
    ice->SetBallColor(EColorType::Green);  // colour only: kind and overlay stay
    EXPECT_EQ(ice->mBallType, EBallType::Ice);
    EXPECT_TRUE(MaskShown(ice));
    EXPECT_EQ(ice->SpriteRendererOf()->sprite(), Ball::GetBallSprite(EColorType::Green));
}

TEST_F(FieldTest, ReferenceColours) {
    EXPECT_EQ(Ball::GetBallColor(EColorType::Rand), Color(0, 0, 0, 1));
    EXPECT_EQ(Ball::GetBallColor(EColorType::Red), Color(1, 67 / 255.0f, 89 / 255.0f, 1));
    EXPECT_EQ(Ball::GetBallColor(EColorType::DeepBlue), Color(26 / 255.0f, 56 / 255.0f, 191 / 255.0f, 1));
    EXPECT_EQ(Ball::GetBallColor(EColorType::White), Color(1, 1, 1, 1));
}

TEST_F(FieldTest, AnimatedKindsBuildTheirFramesOnceAndShareThem) {
    Ball* split = NewBall(EBallType::Spliting, EColorType::Red);
    FrameAnim* anim = split->m_MaskLayerFramAnim.get();
    // The main sprite is made fully transparent, so only the overlay's frames are seen.
    EXPECT_EQ(split->SpriteRendererOf()->color(), Color(1, 1, 1, 0));
    EXPECT_TRUE(MaskShown(split));
    EXPECT_TRUE(anim->enabled());
    EXPECT_TRUE(anim->mPlaying);
    // Spliting has 5 frames played back and forth, while Changing below has 11 played in a loop.
    ASSERT_EQ(anim->mFrames.size(), 5u);
    EXPECT_EQ(anim->mEndActionType, EAnimEndAction::PingPong);
    EXPECT_EQ(anim->mFrames[0], Ball::SplitFramesCache().at("Split_Red_0"));

    Ball* change = NewBall(EBallType::Changing, EColorType::DeepBlue);
    ASSERT_EQ(change->m_MaskLayerFramAnim->mFrames.size(), 11u);
    EXPECT_EQ(change->m_MaskLayerFramAnim->mEndActionType, EAnimEndAction::Loop);
    EXPECT_EQ(change->m_MaskLayerFramAnim->mFrames[10], Ball::SplitFramesCache().at("Changing_DeepBlue_10"));

    // A colour change keeps the old frames cached and builds a new 11-frame overlay.
    const size_t cached = Ball::SplitFramesCache().size();
    change->SetBallType(EBallType::Changing, EColorType::Orange);
    // Orange has not been used in this test yet, so exactly its 11 frames are added to the cache
    // and the DeepBlue ones stay.
    EXPECT_EQ(Ball::SplitFramesCache().size(), cached + 11);
    EXPECT_TRUE(Ball::SplitFramesCache().count("Changing_DeepBlue_3"));
    EXPECT_EQ(change->m_MaskLayerFramAnim->mFrames[3], Ball::SplitFramesCache().at("Changing_Orange_3"));
    // A second ball of the same kind and colour gets the very same sprite objects, and the cache
    // does not grow.
    Ball* again = NewBall(EBallType::Changing, EColorType::Orange);
    EXPECT_EQ(again->m_MaskLayerFramAnim->mFrames[3], change->m_MaskLayerFramAnim->mFrames[3]);
    EXPECT_EQ(Ball::SplitFramesCache().size(), cached + 11);
}

TEST_F(FieldTest, MissingFramesLeaveGapsAndAreLogged) {
    // Stores an empty entry in place of the fixture's texture. This has to happen before the ball
    // is made, because frames are built once and then taken from the cache.
    engine::Resources::Store<engine::Texture>("Balls/Split_Pink_2", nullptr);
    engine::LogCapture cap;
    Ball* b = NewBall(EBallType::Spliting, EColorType::Pink);
    auto& frames = b->m_MaskLayerFramAnim->mFrames;
    ASSERT_EQ(frames.size(), 5u);
    // The missing frame stays in the list as a null entry, so the later frames keep their index
    // and the timing is unchanged.
    EXPECT_EQ(frames[2], nullptr);
    EXPECT_NE(frames[1], nullptr);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Split_Pink_2"));
}

TEST_F(FieldTest, IceTransitions) {
    Ball* b = NewBall(EBallType::Color, EColorType::Red);
    b->SetIsIce(true);
    EXPECT_TRUE(b->IsIce());
    EXPECT_FLOAT_EQ(b->m_MaskLayer->color().a, 0.1f);
    Frames(10);  // fading in: 2 per second
    // Ten frames are 1/6 s, so the alpha should be about 0.1 + 2/6 = 0.43.
    const float faded = b->m_MaskLayer->color().a;
    EXPECT_GT(faded, 0.3f);
    // If this call were not ignored, the fade would start again at 0.1.
    b->SetIsIce(true);  // already ice: nothing changes
    EXPECT_FLOAT_EQ(b->m_MaskLayer->color().a, faded);
    // Half a second more adds up to 1.0, enough to reach full opacity from 0.43.
    Frames(30);
    EXPECT_GE(b->m_MaskLayer->color().a, 1.0f);

    b->SetIsIce(false);
    EXPECT_EQ(b->mBallType, EBallType::Color);
    EXPECT_FALSE(MaskShown(b));
    EXPECT_EQ(b->mColorType, EColorType::Red);

    Ball* icy = NewBall(EBallType::IcyBomb, EColorType::Blue);
    icy->SetIsIce(false);  // only ice thaws
    EXPECT_EQ(icy->mBallType, EBallType::IcyBomb);
    EXPECT_TRUE(icy->IsIcyBomb());
    Frames(30);  // the icy-bomb overlay turns 20° a second
    // 30 frames are 0.5 s, and 0.5 × 20° gives 10°.
    EXPECT_NEAR(icy->m_MaskLayer->transform()->localEulerAngles().z, 10.0f, 0.05f);
    icy->SetIsIce(true);  // becomes ice, its overlay upright again
    EXPECT_TRUE(icy->IsIce());
    EXPECT_NEAR(icy->m_MaskLayer->transform()->localEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(FieldTest, IceStaysSeeThroughInTheEditor) {
    // A static flag shared by all balls; the fixture's SetUp sets it back to false for the next
    // test.
    Ball::sInEditorMode = true;
    Ball* b = NewBall(EBallType::Ice, EColorType::Red);
    // One second at 2 per second would be more than enough for full opacity, so 0.7 is a ceiling
    // and not a point on the way.
    Frames(60);
    EXPECT_FLOAT_EQ(b->m_MaskLayer->color().a, 0.7f);
}

TEST_F(FieldTest, AgeStopsAtTenThousandSeconds) {
    Ball* b = NewBall(EBallType::Color, EColorType::Red);
    Frames(3);
    EXPECT_NEAR(b->mLiveTime, 3 / 60.0f, 1e-5f);
    b->SetBallType(EBallType::Stone, EColorType::Red);
    // A change of kind does not restart the age.
    EXPECT_NEAR(b->mLiveTime, 3 / 60.0f, 1e-5f);
    b->mLiveTime = 9999.99f;
    Frames(2);
    // One frame of about 0.0167 s already takes 9999.99 past the limit. The exact comparison below
    // then shows that further frames add nothing.
    const float capped = b->mLiveTime;
    EXPECT_GE(capped, 10000.0f);
    Frames(2);
    EXPECT_EQ(b->mLiveTime, capped);
}

TEST_F(FieldTest, HitWallIsReportedForRestingBallsOnly) {
    Ball* b = NewBall(EBallType::Color, EColorType::Red);
    auto* wall = engine::GameObject::Find("WallLeft");
    // The fixture gives its walls only a tag, so the layer is set here.
    wall->SetLayer(engine::Layers::Define("Wall"));
    int hits = 0;
    Ball* reported = nullptr;
    // The handler captures the two locals by reference and must not outlive this test body.
    EventMgr::AddEventHandler("BallHitWall", EventHandler::Make(this, [&](const EventParam& p) {
        ++hits;
        reported = std::any_cast<Ball*>(p);
    }));
    engine::Collision c;
    c.gameObject = wall;
    engine::LogCapture cap;
    // The callback is called directly, so no physics step has to bring the ball and the wall
    // together.
    b->OnCollisionEnter(c);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(reported, b);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "BallHitWall"));

    c.gameObject = engine::GameObject::Find("Main Camera");  // not a wall
    b->OnCollisionEnter(c);
    b->mIsFlyBall = true;  // falling or flying
    c.gameObject = wall;
    b->OnCollisionEnter(c);
    // Still the one hit from the start: neither the camera contact nor the flying ball's wall
    // contact was reported.
    EXPECT_EQ(hits, 1);
    EventMgr::RemoveEventHandler("BallHitWall", EventHandler::Make(this, nullptr));
}

// ------------------------------------------------------------------------------------------------

class FrameAnimTest : public FieldTest {
protected:
    FrameAnim* Make(int frames, EAnimEndAction action, float delay = 0) {
        obj = engine::GameObject::Create("anim");
        sr = obj->AddComponent<engine::SpriteRenderer>();
        // Kept inactive until the frames, end action, delay and frame time are filled in, so the
        // animation does not start on an empty setup.
        obj->SetActive(false);
        anim = obj->AddComponent<FrameAnim>();
        // The remainder keeps the cast within the colour values 0 to 10; up to 11 frames therefore
        // use different colours.
        for (int i = 0; i < frames; ++i) anim->mFrames.push_back(Ball::GetBallSprite(static_cast<EColorType>(i % 11)));
        anim->mEndActionType = action;
        anim->mPlayDelay = delay;
        // Six steps add up to about 0.1 s, above 0.0999. With exactly 0.1, rounding could push a
        // change to the seventh step.
        anim->mFrameTime = 0.1f - 1e-4f;  // just under six frames, so each step lands on the sixth
        obj->SetActive(true);
        return anim;
    }
    // The frame index after each of n frame-time steps (6 frames of 1/60 s = 0.1 s).
    std::vector<int> Steps(int n) {
        // The index before the first step is included, so n steps give n + 1 entries.
        std::vector<int> out{anim->mCurFrameIdx};
        for (int i = 0; i < n; ++i) {
            Frames(6);
            out.push_back(anim->mCurFrameIdx);
        }
        return out;
    }
    // Filled by Make, which must run before Steps. Each further call replaces all three with a new
    // object.
    engine::GameObject* obj = nullptr;
    engine::SpriteRenderer* sr = nullptr;
    FrameAnim* anim = nullptr;
};

TEST_F(FrameAnimTest, PingPongRunsBackAndForth) {
    Make(5, EAnimEndAction::PingPong);
    // The end frames 4 and 0 are each shown for one step at a turn, not two.
    EXPECT_EQ(Steps(10), (std::vector<int>{0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2}));
    EXPECT_EQ(sr->sprite(), anim->mFrames[2]);
}

TEST_F(FrameAnimTest, EndActions) {
    struct Case {
        EAnimEndAction action;
        std::vector<int> frames;
        bool playing, active, alive;
    };
    // With three frames the third step triggers the end action. DeactiveObj leaves the index at 3,
    // one past the last frame. The frame list given for DestroyObj is not compared, because that
    // case ends with the check that the object is gone.
    const Case cases[] = {
        {EAnimEndAction::KeepLast, {0, 1, 2, 2, 2}, false, true, true},
        {EAnimEndAction::KeepFirst, {0, 1, 2, 0, 0}, false, true, true},
        {EAnimEndAction::Loop, {0, 1, 2, 0, 1}, true, true, true},
        {EAnimEndAction::DeactiveObj, {0, 1, 2, 3, 3}, false, false, true},
        {EAnimEndAction::DestroyObj, {0, 1, 2, 3, 3}, false, true, false},
    };
    for (const auto& c : cases) {
        Make(3, c.action);
        // This handle becomes false when the object is destroyed, which the plain pointers obj and
        // anim cannot show; the loop tests it before and after stepping.
        engine::Ptr<engine::GameObject> handle(obj);
        // After a destroy the component is gone: read what it showed before.
        std::vector<int> got{anim->mCurFrameIdx};
        bool playing = false;
        for (int i = 0; i < 4 && handle; ++i) {
            Frames(6);
            if (handle) {
                got.push_back(anim->mCurFrameIdx);
                playing = anim->mPlaying;
            }
        }
        // Has to come before the checks below, since obj may no longer be used once the object is
        // destroyed.
        if (!c.alive) {
            EXPECT_FALSE(handle) << int(c.action);
            continue;
        }
        EXPECT_EQ(got, c.frames) << int(c.action);
        EXPECT_EQ(playing, c.playing) << int(c.action);
        EXPECT_EQ(obj->activeSelf(), c.active) << int(c.action);
    }
}

TEST_F(FrameAnimTest, DelayShowsNothingFirst) {
    Make(3, EAnimEndAction::Loop, 0.25f);
    // Index -1 stands for the waiting time before the first frame.
    EXPECT_EQ(anim->mCurFrameIdx, -1);
    EXPECT_EQ(sr->sprite(), nullptr);
    Frames(14);  // 0.233 s
    EXPECT_EQ(anim->mCurFrameIdx, -1);
    // 16 frames are 0.267 s: past the delay of 0.25 s, but by far less than one frame time, so the
    // index is 0 and not yet 1.
    Frames(2);
    EXPECT_EQ(anim->mCurFrameIdx, 0);
    EXPECT_EQ(sr->sprite(), anim->mFrames[0]);
}

TEST_F(FrameAnimTest, NoFramesNeverAdvance) {
    Make(0, EAnimEndAction::Loop);
    Frames(30);
    // Half a second is about five frame times, yet with an empty list the index stays at 0 and no
    // sprite is set.
    EXPECT_EQ(anim->mCurFrameIdx, 0);
    EXPECT_EQ(sr->sprite(), nullptr);
}
