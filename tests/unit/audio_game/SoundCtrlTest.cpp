/*
 * Tests two game components that drive the audio sources on their own object: one mutes them by a
 * global switch and deals clips out among them, the other plays background tracks with a fade and
 * a stored volume. Each test adds the sources before the component, sets the component's fields,
 * and then steps once so that it starts. The switches are changed through SoundMgr, which does
 * nothing without a manager, so the test that needs them makes one first.
 */
#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/audio/BgmCtrl.h"
#include "game/audio/SoundCtrl.h"

using namespace engine;
using namespace game;

namespace {

AudioSource* AddSource(GameObject* go) {
    auto* src = go->AddComponent<AudioSource>();
    src->SetPlayOnAwake(false);
    return src;
}

}  // namespace

TEST_F(SoundTest, SoundCtrlFollowsTheSwitchOfItsType) {
    MakeMgr({});
    struct Case {
        ESoundType type;
        // Each row sets the two switches to opposite values, so a control that listens to the
        // wrong one gets the wrong mute state.
        bool music, effects, muted;
    } cases[] = {
        {ESoundType::EST_Sound, true, false, true},
        {ESoundType::EST_Sound, false, true, false},
        {ESoundType::EST_Music, false, true, true},
        {ESoundType::EST_Music, true, false, false},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("ctrl");
        AudioSource* a = AddSource(go);
        AudioSource* b = AddSource(go);
        go->AddComponent<SoundCtrl>()->mSoundType = c.type;
        // The control has to start before the switches change. Both switches are set in each row
        // because their values carry over from the row before.
        Frames(1);
        SoundMgr::SetMusic(c.music);
        SoundMgr::SetSndEffect(c.effects);
        EXPECT_EQ(a->mute(), c.muted);
        EXPECT_EQ(b->mute(), c.muted);
        Object::Destroy(go);
        Frames(1);
    }
    // The manager made above is still alive here, so the count of 0 covers it as well.
    EXPECT_EQ(EventMgr::HandlerCount("OnSndOnOffChanged"), 0u) << "destroyed controls stop listening";
}

TEST_F(SoundTest, SoundCtrlTakesItsSourcesInTurn) {
    GameObject* go = GameObject::Create("ctrl");
    AudioSource* a = AddSource(go);
    AudioSource* b = AddSource(go);
    auto* ctrl = go->AddComponent<SoundCtrl>();
    Frames(1);
    auto c1 = Clip("c1", 2), c2 = Clip("c2", 2);
    // The index starts at 0 and moves on before it is used, so with two sources the first clip
    // goes to 1 and the second wraps round to 0. With true as the second argument the source does
    // not loop.
    ctrl->PlayClip(c1, true);
    EXPECT_EQ(b->clip(), c1) << "the first clip goes to the source after the last one used";
    EXPECT_FALSE(b->loop());
    ctrl->PlayClip(c2);
    EXPECT_EQ(a->clip(), c2);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    // The source is found by the clip it holds, so the other one plays on.
    ctrl->StopClip(c1);
    EXPECT_FALSE(b->isPlaying());
    ctrl->StopAll();
    EXPECT_FALSE(a->isPlaying());

    auto* empty = GameObject::Create("bare")->AddComponent<SoundCtrl>();
    Frames(1);
    empty->PlayClip(c1);  // no source to play on: nothing happens
    // The index must stay put: with no sources there is nothing for it to wrap around.
    EXPECT_EQ(empty->curClipIdx, 0);
}

TEST_F(SoundTest, BgmCtrlStoresTheFirstVolumeAndFadesBetweenTracks) {
    GameObject* go = GameObject::Create("bgm");
    AudioSource* src = AddSource(go);
    auto* ctrl = go->AddComponent<BgmCtrl>();
    auto menu = Clip("menu"), lxl = Clip("lxl");
    // Filled before the first step, because starting plays the first entry; the instance pointer
    // is already set by then.
    ctrl->bgmList = {menu, lxl};
    EXPECT_EQ(BgmCtrl::instance, ctrl);
    Frames(1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("AudioVol"), 1.0f);
    EXPECT_EQ(src->clip(), menu);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(ctrl->GetBmgAS(), src);

    LogCapture cap;
    ctrl->SwitchBgmByIndex(EBgmIndex::GAME_LXL);
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "audioSrc.volume------1"));
    Seconds(0.5f);
    // The volume falls by 0.8 per second, so 0.5 s takes it from 1 to 0.6.
    EXPECT_NEAR(src->volume(), 1.0f - 0.5f * 0.8f, 0.03f);
    // At that rate silence is reached after 1.25 s. At 1.3 s the track has been swapped and the
    // volume is back to full.
    Seconds(0.8f);
    EXPECT_EQ(src->clip(), lxl);
    EXPECT_FLOAT_EQ(src->volume(), 1.0f);

    // This index is 2 and the list holds entries 0 and 1, so the request is logged and not used to
    // read the list.
    ctrl->SwitchBgmByIndex(EBgmIndex::GAME_SL);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "BgmCtrl:No music at index 2"));
}

TEST_F(SoundTest, BgmCtrlKeepsTheStoredVolumeAfterTheFirstLogin) {
    // Both values are stored before the component starts. Without the flag, the start would count
    // as the first one and put 1.0 over the stored 0.25.
    PlayerPrefs::SetBool("NotFirstLogin", true);
    PlayerPrefs::SetFloat("AudioVol", 0.25f);
    GameObject* go = GameObject::Create("bgm");
    AudioSource* src = AddSource(go);
    go->AddComponent<BgmCtrl>()->bgmList = {Clip("menu")};
    Frames(1);
    EXPECT_FLOAT_EQ(src->volume(), 0.25f);
}
