/*
 * Tests the sound manager: its two stored switches, its named effects, and background music that
 * follows scene loads with fades. Most tests make a manager, call the static SoundMgr functions
 * and then watch the sources it owns while time is stepped. Fades move the volume by 1 per second,
 * and the waits in the music tests are worked out from that. Expected log lines tell a request
 * that was received from one that restarted the music.
 */
#include <gtest/gtest.h>

#include <string>

#include "SoundFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/flow/EventMgr.h"

using namespace engine;
using namespace game;

namespace {

// Counts announcements. The cast throws unless the parameter holds exactly a std::string, so the
// type is part of what is checked.
struct SwitchCounter {
    int fired = 0;
    void On(const EventParam& p) {
        ++fired;
        EXPECT_EQ(std::any_cast<std::string>(p), "");
    }
};

// Throws for a name that was not registered, so a test fails here and does not go on with a null
// source.
AudioSource* Sfx(SoundMgr* mgr, const std::string& name) { return mgr->mSfxDic.at(name).get(); }

}  // namespace

TEST_F(SoundTest, StoredSwitchesAreAppliedStoredAgainAndAnnouncedOnStart) {
    PlayerPrefs::SetInt("mMusicOn", 0);
    PlayerPrefs::SetInt("mSndEffectOn", 7);  // anything above 0 is on
    SwitchCounter counter;
    // Registered before the manager exists, because its start already announces both switches.
    EventMgr::AddEventHandler("OnSndOnOffChanged", EventHandler::Make(&counter, &SwitchCounter::On));

    SoundMgr* mgr = MakeMgr({{"Win", Clip("Win", 1)}});
    EXPECT_FALSE(SoundMgr::mMusicOn);
    EXPECT_TRUE(SoundMgr::mSndEffectOn);
    EXPECT_EQ(counter.fired, 2);
    // The 7 is read as on and stored again as plain 1.
    EXPECT_EQ(PlayerPrefs::GetInt("mSndEffectOn", -1), 1);
    EXPECT_TRUE(mgr->mBgmAudioSource->mute());
    EXPECT_FALSE(Sfx(mgr, "Win")->mute());

    // Children carry the sources under fixed names and settings.
    Transform* bgm = mgr->transform()->Find("BgMusic");
    ASSERT_NE(bgm, nullptr);
    EXPECT_TRUE(bgm->gameObject()->GetComponent<AudioSource>()->loop());
    EXPECT_EQ(bgm->gameObject()->GetComponent<AudioSource>()->priority(), 255);
    ASSERT_NE(mgr->transform()->Find("sfx:Win"), nullptr);

    SoundMgr::SetMusic(true);
    SoundMgr::SetSndEffect(false);
    // One announcement per call on top of the two from the start.
    EXPECT_EQ(counter.fired, 4);
    EXPECT_FALSE(mgr->mBgmAudioSource->mute());
    EXPECT_TRUE(Sfx(mgr, "Win")->mute());

    // The switches reach the disk: a reopened store reads them back.
    PlayerPrefs::Open(dir / "prefs.sqlite");
    EXPECT_EQ(PlayerPrefs::GetInt("mMusicOn", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("mSndEffectOn", -1), 0);
    // The counter is a local, so its handler has to go before the test returns. It is removed by a
    // new handler built from the same object and method.
    EventMgr::RemoveEventHandler("OnSndOnOffChanged", EventHandler::Make(&counter, &SwitchCounter::On));
}

TEST_F(SoundTest, MutedEffectsStillPlayAndBecomeAudibleAtOnce) {
    SoundMgr* mgr = MakeMgr({{"Lose", Clip("Lose", 3), ESoundPriority::MostImportant}});
    AudioSource* lose = Sfx(mgr, "Lose");
    EXPECT_EQ(lose->priority(), 255);
    // The effect is requested while effects are off. It must run silently, not be dropped, or
    // there would be nothing to hear after switching on.
    SoundMgr::SetSndEffect(false);
    SoundMgr::PlaySoundEffect("Lose", 0.4f);
    EXPECT_TRUE(lose->isPlaying());
    EXPECT_FLOAT_EQ(lose->volume(), 0.4f);
    Frames(30);
    SoundMgr::SetSndEffect(true);
    EXPECT_TRUE(lose->isPlaying());
    EXPECT_FALSE(lose->mute());
    // 30 frames are 0.5 s, so the position passes 0.4 if the sound kept running while muted.
    EXPECT_GT(lose->time(), 0.4f) << "switching on does not restart the sound";

    SoundMgr::PlaySoundEffect("Lose");
    EXPECT_FLOAT_EQ(lose->volume(), 1.0f);
    // The limit is shorter than one frame (0.0167 s), so the sound must be back at its start. The
    // volume left out returns to 1 and does not keep the earlier 0.4.
    EXPECT_LT(lose->time(), 0.01f) << "a second request restarts it";
}

TEST_F(SoundTest, UnknownAndDuplicateEffectNamesAreLogged) {
    // Starts before the manager is made, because the duplicate is reported while the manager
    // starts.
    LogCapture cap;
    SoundMgr* mgr = MakeMgr({{"Si", Clip("first", 1)}, {"Si", Clip("second", 1)}});
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "SoundMgr:sfx name already exist:Si"));
    EXPECT_EQ(Sfx(mgr, "Si")->clip()->name(), "first");
    // Both entries get a source, but the name leads to the first.
    EXPECT_EQ(mgr->mSfxAudioSources.size(), 2u);

    SoundMgr::PlaySoundEffect("BallHit9", 0.1f);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "SoundMgr:No sfx named:BallHit9"));
}

TEST_F(SoundTest, WithoutManagerEverythingIsANoOp) {
    LogCapture cap;
    SoundMgr::PlaySoundEffect("Win");
    SoundMgr::SetMusic(false);
    SoundMgr::PlayMusic("Menu");
    SoundMgr::StopMusic();
    // Without a manager even the static switch stays as it was, and nothing is logged at all.
    EXPECT_TRUE(SoundMgr::mMusicOn);
    EXPECT_EQ(cap.Lines().size(), 0u);
}

TEST_F(SoundTest, MusicFollowsSceneLoadsWithCrossFade) {
    SceneManager::RegisterScene("Start", [] {});
    SceneManager::RegisterScene("Menu", [] {});
    SceneManager::RegisterScene("Game", [] {});
    // The manager is made while a scene without a music entry is loaded, so it starts silent.
    SceneManager::LoadScene("Start");
    Frames(1);
    auto menu = Clip("Menu_1"), game = Clip("Game_1");
    SoundMgr* mgr = MakeMgr({}, {{"Menu", menu}, {"Game", game}});
    AudioSource* bgm = mgr->mBgmAudioSource.get();
    EXPECT_FALSE(bgm->isPlaying()) << "the start scene has no music";

    LogCapture cap;
    SceneManager::LoadScene("Menu");
    Frames(1);
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "PlaySceneMusic"));
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Play Music:Menu_1"));
    // Silent before: no fade-out, 0.1 s of pause, then a rise from 0.1 to 1 in 0.9 s.
    EXPECT_FALSE(bgm->isPlaying());
    // With the step above this is 0.067 s, still inside the pause.
    Seconds(0.05f);
    EXPECT_FALSE(bgm->isPlaying());
    // Now 0.167 s have passed, 0.067 s of them in the rise, so the volume is about 0.1 + 0.067 =
    // 0.167.
    Seconds(0.1f);
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_EQ(bgm->clip(), menu);
    EXPECT_GT(bgm->volume(), 0.1f);
    EXPECT_LT(bgm->volume(), 0.2f);
    // At 0.867 s the rise has reached about 0.87; the 0.2 s after that carry it past its end at
    // 1.0 s.
    Seconds(0.7f);
    EXPECT_LT(bgm->volume(), 1.0f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(bgm->volume(), 1.0f);

    SceneManager::LoadScene("Game");
    Seconds(0.5f);
    EXPECT_EQ(bgm->clip(), menu) << "still fading the old music out";
    EXPECT_NEAR(bgm->volume(), 0.5f, 0.05f);
    // 1.1 s after the load the old music has had the full second it needs to fade out, so the clip
    // has changed.
    Seconds(0.6f);
    EXPECT_EQ(bgm->clip(), game);
    EXPECT_TRUE(bgm->isPlaying());
}

TEST_F(SoundTest, SceneWhoseClipIsAlreadyPlayingGoesOnWithoutRestart) {
    SceneManager::RegisterScene("Game", [] {});
    auto clip = Clip("Game_1");
    SoundMgr* mgr = MakeMgr({}, {{"Game", clip}});
    AudioSource* bgm = mgr->mBgmAudioSource.get();
    // Without the fade the music starts at once, so its position equals the time that has passed
    // since.
    SoundMgr::PlayMusic(clip, false);
    Seconds(1.0f);

    LogCapture cap;
    SceneManager::LoadScene("Game");
    Seconds(0.5f);
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "PlayMusic"));
    // The request itself is logged, but the line for a newly started clip must be missing. The
    // position then adds up across the load: 1.0 + 0.5 = 1.5 s.
    EXPECT_FALSE(cap.Contains("Play Music:"));
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_GT(bgm->time(), 1.4f) << "not restarted";
}

// A loss fades the music out; the restart's scene load may pick that same clip, and must not leave
// the game silent.
TEST_F(SoundTest, SceneWhoseClipWasStoppedPlaysItAgain) {
    // One way for the music to be going or gone when the scene asks for the same clip again. In
    // the last row the clip is still set and still playing at about 0.7 volume, so those two facts
    // alone must not be taken as a reason to leave it as it is.
    struct Case {
        const char* name;
        bool fadeOut;
        float waitBeforeLoad;  // seconds after StopMusic
    };
    const Case cases[] = {
        {"stopped at once", false, 0.0f},
        {"faded out to the end", true, 1.5f},
        {"still fading out", true, 0.3f},
    };
    SceneManager::RegisterScene("Game", [] {});
    auto clip = Clip("Game_1");
    SoundMgr* mgr = MakeMgr({}, {{"Game", clip}});
    AudioSource* bgm = mgr->mBgmAudioSource.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The later rows begin with this clip still playing from the row before. From silence, 1.5
        // s covers the pause and the rise, which take 1 s.
        SoundMgr::PlayMusic(clip, true);
        Seconds(1.5f);
        ASSERT_TRUE(bgm->isPlaying());
        SoundMgr::StopMusic(c.fadeOut);
        Seconds(c.waitBeforeLoad);

        LogCapture cap;
        SceneManager::LoadScene("Game");
        // Long enough for the slowest row: about 0.7 s left of the fade-out, 0.1 s of pause and
        // 0.9 s of rise make 1.7 s.
        Seconds(2.0f);
        EXPECT_TRUE(cap.Contains(LogLevel::Info, "Play Music:Game_1"));
        EXPECT_TRUE(bgm->isPlaying());
        EXPECT_EQ(bgm->clip(), clip);
        EXPECT_FLOAT_EQ(bgm->volume(), 1.0f);
    }
}

TEST_F(SoundTest, NewRequestDuringCrossFadeStartsFromTheCurrentVolume) {
    auto a = Clip("A"), b = Clip("B"), c = Clip("C");
    SoundMgr* mgr = MakeMgr({});
    AudioSource* bgm = mgr->mBgmAudioSource.get();
    SoundMgr::PlayMusic(a, false);
    SoundMgr::PlayMusic(b);
    Seconds(0.3f);
    float mid = bgm->volume();
    // 18 frames at 1 per second take the volume from 1 to 0.7.
    EXPECT_NEAR(mid, 0.7f, 0.03f);
    SoundMgr::PlayMusic(c);
    Frames(1);
    // The drop expected is 2/60, about 0.033, to roughly 0.667. A fade that began again from full
    // volume would read about 0.97.
    EXPECT_NEAR(bgm->volume(), mid - 2 * kFrame, 0.005f) << "the new fade goes on from where the old one was";
    // The first fade, left running, would switch to B about 0.7 s after the second request, inside
    // this wait.
    Seconds(1.0f);
    EXPECT_EQ(bgm->clip(), c) << "the cancelled cross-fade never switched to B";
}

TEST_F(SoundTest, FadeOutStopsAndLeavesTheVolumeAtZero) {
    auto a = Clip("A");
    SoundMgr* mgr = MakeMgr({});
    AudioSource* bgm = mgr->mBgmAudioSource.get();
    SoundMgr::PlayMusic(a, false);
    SoundMgr::StopMusic(true);
    Seconds(0.5f);
    EXPECT_TRUE(bgm->isPlaying());
    Seconds(0.6f);
    EXPECT_FALSE(bgm->isPlaying());
    // The volume is not put back after the stop, so whatever plays next on this source has to
    // raise it again.
    EXPECT_FLOAT_EQ(bgm->volume(), 0.0f);
}

TEST_F(SoundTest, MissingSceneListIsLogged) {
    MakeMgr({});
    LogCapture cap;
    // A string is taken as a scene name and looked up in the music list, which is empty here.
    SoundMgr::PlayMusic("Editor");
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "SoundMgr.Play:SceneName Not found :Editor"));
}

// Every effect the game asks for is shipped and registered under its name.
TEST_F(SoundTest, StandardConfigRegistersEveryShippedEffect) {
    // The root comes first, because the config entries carry clips that are found under it.
    Resources::SetRoot(OV_RESOURCE_DIR);
    auto config = SoundMgr::StandardSfxConfig();
    SoundMgr* mgr = MakeMgr(config, SoundMgr::StandardBgmConfig());
    const char* names[] = {"ShootNormal", "ShootLaser", "UseLaserItem", "IcyBomb", "IceBreak", "Combo",
                           "CenterBreak", "Win", "Lose", "UseSpinItem", "SplitBall", "FishInCenter", "Si",
                           "GetItem", "ButtonClick", "BallHit1", "BallHit7", "Compliment1", "Compliment3",
                           "StarDing1", "StarDing3"};
    // Names have to be registered even when their clips are missing, so this check comes before
    // the skip.
    for (const char* n : names) EXPECT_TRUE(mgr->mSfxDic.contains(n)) << n;
    if (!std::filesystem::exists(std::filesystem::path(OV_RESOURCE_DIR) / "Sfx" / "Win.wav"))
        GTEST_SKIP() << "sounds not generated in this build";
    // A null clip means a sound is listed but could not be loaded from the resource folder.
    for (const auto& c : config) EXPECT_NE(c.m_Sfx, nullptr) << c.m_SfxName;
    for (const auto& b : SoundMgr::StandardBgmConfig()) EXPECT_NE(b.m_Music, nullptr) << b.m_SceneName;
}
