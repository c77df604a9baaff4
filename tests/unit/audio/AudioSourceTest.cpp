/*
 * Tests how a source plays, loops, pauses, mixes its volume and competes for channels, and how
 * clips are loaded from files. The playback tests start a sound, step the engine by a counted
 * number of frames and compare the source's view (isPlaying, time) with the channel table's view
 * (BusyChannelCount, Channel). The file tests write WAV bytes into a temporary resource root and
 * load them back through Resources. Sound lengths and frame counts are chosen together, so
 * changing one usually means working out the other again.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include "AudioFixture.h"
#include "WavBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/audio/WavDecoder.h"

using namespace engine;

// The clip lasts exactly 30 frames. After 29 it stands at 0.483 s and still plays; the 30th step
// ends it, which must also put the time back to 0 and free the channel.
TEST_F(AudioTest, ASinglePassEndsWhenItsLengthHasPlayed) {
    auto* src = Source(Clip(0.5f));
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    Frames(29);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 29 * kFrame, 1e-4);
    Frames(1);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0.0f);
    EXPECT_EQ(AudioSystem::BusyChannelCount(), 0);
}

TEST_F(AudioTest, ALoopKeepsPlayingAndWrapsItsTime) {
    auto* src = Source(Clip(0.5f), 128, true);
    src->Play();
    Frames(140);  // 2.33 s
    EXPECT_TRUE(src->isPlaying());
    // 140 frames are 2.333 s, so four whole passes of 0.5 s are taken off and the time reads about
    // 0.333 s.
    EXPECT_NEAR(src->time(), 140 * kFrame - 2.0f, 1e-3);
    // Turned off, the loop ends at the end of the current pass.
    src->SetLoop(false);
    // Frame 149 is at 2.483 s, still inside the fifth pass, which ends at 2.5 s on frame 150.
    // Stepping on to frame 151 leaves one frame of slack for rounding.
    Frames(9);
    EXPECT_TRUE(src->isPlaying());
    Frames(2);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, LoopSwitchedOnWhilePlayingKeepsItGoing) {
    auto* src = Source(Clip(0.25f));
    src->Play();
    src->SetLoop(true);
    // One second is four times the clip's length, so the sound would have ended at frame 15 had
    // the switch been read just once, at Play.
    Frames(60);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioTest, PlayRestartsStopEndsPauseHolds) {
    auto* src = Source(Clip(1.0f));
    src->Play();
    Frames(30);
    src->Play();  // from the start, on the same channel
    EXPECT_EQ(AudioSystem::BusyChannelCount(), 1);
    EXPECT_EQ(src->time(), 0.0f);
    Frames(6);
    EXPECT_NEAR(src->time(), 0.1f, 1e-4);

    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    // Two seconds of pause is twice the clip's length, so a clock that kept running would have
    // ended the sound here.
    Frames(120);
    EXPECT_NEAR(src->time(), 0.1f, 1e-4);  // paused time does not run out
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    Frames(6);
    EXPECT_NEAR(src->time(), 0.2f, 1e-4);

    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(AudioSystem::BusyChannelCount(), 0);
}

TEST_F(AudioTest, MuteAndVolumesShapeWhatTheChannelGets) {
    auto* src = Source(Clip(1.0f));
    src->SetVolume(0.5f);
    src->Play();
    int ch = ChannelOf(src);
    ASSERT_GE(ch, 0);
    EXPECT_FLOAT_EQ(AudioSystem::Channel(ch).volume, 0.5f);

    // The channel volume is the source's volume times the master's, 0.5 * 0.5 = 0.25, and the
    // change has to reach a sound that is already playing.
    AudioSystem::SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(AudioSystem::Channel(ch).volume, 0.25f);

    // Muted, it plays on silently and is audible again at once when unmuted.
    src->SetMute(true);
    EXPECT_EQ(AudioSystem::Channel(ch).volume, 0.0f);
    Frames(10);
    EXPECT_TRUE(src->isPlaying());
    src->SetMute(false);
    EXPECT_FLOAT_EQ(AudioSystem::Channel(ch).volume, 0.25f);

    src->SetVolume(7.0f);  // clamped
    EXPECT_EQ(src->volume(), 1.0f);
    // NaN fails every ordered comparison, so a clamp built from comparisons alone can let it
    // through; it has to come out as silence.
    src->SetVolume(NAN);
    EXPECT_EQ(src->volume(), 0.0f);
}

TEST_F(AudioTest, OneShotsPlayBesideTheClipAndStopWithIt) {
    auto* src = Source(Clip(1.0f), 128, true);
    src->SetVolume(0.8f);
    src->Play();
    src->PlayOneShot(Clip(0.1f, "blip"), 0.5f);
    src->PlayOneShot(Clip(0.1f, "blip"), 0.5f);
    // One channel for the looping clip and one for each one-shot: starting a second one-shot does
    // not replace the first.
    EXPECT_EQ(AudioSystem::BusyChannelCount(), 3);
    int shot = ChannelOf(src, true);
    ASSERT_GE(shot, 0);
    // The one-shot's own scale multiplies the source's volume: 0.8 * 0.5 = 0.4. The source's loop
    // flag is not passed on to it.
    EXPECT_FLOAT_EQ(AudioSystem::Channel(shot).volume, 0.4f);
    EXPECT_FALSE(AudioSystem::Channel(shot).loop);
    EXPECT_EQ(src->time(), 0.0f);  // time is the clip's, not the one-shots'

    // Six frames are 0.1 s, the length of both blips. Their channels come free while the looping
    // clip keeps its own.
    Frames(6);
    EXPECT_EQ(AudioSystem::BusyChannelCount(), 1);
    EXPECT_TRUE(src->isPlaying());

    src->PlayOneShot(Clip(0.5f));
    // Stop ends the one-shot as well as the clip, although the one-shot has most of its 0.5 s
    // left.
    src->Stop();
    EXPECT_EQ(AudioSystem::BusyChannelCount(), 0);
}

TEST_F(AudioTest, AOneShotAloneCountsAsPlaying) {
    auto* src = Source(nullptr);
    src->Play();  // no clip: nothing
    EXPECT_FALSE(src->isPlaying());
    src->PlayOneShot(Clip(0.1f));
    EXPECT_TRUE(src->isPlaying());
    Frames(6);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, ChangingTheClipStopsTheOldOne) {
    auto clip = Clip(1.0f);
    auto* src = Source(clip);
    src->Play();
    src->SetClip(clip);  // the same clip: untouched
    EXPECT_TRUE(src->isPlaying());
    // This clip has the same name and length as the old one, so it is the object's identity, not
    // its content, that decides whether playback stops.
    src->SetClip(Clip(1.0f));
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeAndDisabling) {
    auto* go = GameObject::Create("music");
    auto* src = go->AddComponent<AudioSource>();
    src->SetClip(Clip(1.0f));
    src->SetLoop(true);
    EXPECT_FALSE(src->isPlaying());  // fields are set after the component is added: it waits for Start
    Frames(1);
    EXPECT_TRUE(src->isPlaying());

    // Deactivating gives the channel back at once. Reactivating starts the sound again without
    // waiting for a step, unlike the first start above.
    go->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(AudioSystem::BusyChannelCount(), 0);
    go->SetActive(true);
    EXPECT_TRUE(src->isPlaying());

    LogCapture cap;
    src->SetEnabled(false);
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Cannot play a disabled audio source"));

    // Source() has turned play-on-awake off, so the step that runs Start must leave this one
    // silent.
    auto* quiet = Source(Clip(1.0f));  // playOnAwake off
    Frames(1);
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(AudioTest, ADestroyedSourceFreesItsChannels) {
    auto* src = Source(Clip(1.0f), 128, true);
    src->Play();
    src->PlayOneShot(Clip(1.0f));
    Object::Destroy(src->gameObject());
    Frames(1);
    EXPECT_EQ(AudioSystem::BusyChannelCount(), 0);
    // 70 frames are 1.17 s, past the end of both one-second sounds. A channel left behind would
    // reach its end in this stretch and look up an owner that is gone.
    Frames(70);  // the bookkeeping must not touch the dead source
}

TEST_F(AudioTest, ShutdownStopsEverythingAndASourceStillWorksAfterwards) {
    auto* src = Source(Clip(1.0f));
    src->Play();
    // Only the sound system goes down here; the source object lives on and must report that it is
    // not playing instead of trusting an old channel.
    AudioSystem::Shutdown();
    EXPECT_FALSE(AudioSystem::IsInitialized());
    EXPECT_FALSE(src->isPlaying());
    src->Play();  // a silent backend comes up by itself
    EXPECT_TRUE(AudioSystem::IsInitialized());
    EXPECT_TRUE(src->isPlaying());
}

// --- channels and priorities -------------------------------------------------------------------

TEST_F(AudioTest, WhenChannelsRunOutOnlyAMoreImportantSoundTakesOne) {
    // Each row fills every channel, starts one more source and says who loses. A higher number is
    // more important.
    struct Case {
        const char* name;
        int lowOne;      // priority of the source started 6th; all others 128
        int newcomer;
        bool played;
        int victim;      // index of the source that loses its channel, -1 none
    };
    // With source 5 at 64 and the rest at 128, a newcomer at 200 or 128 takes channel 5's sound,
    // although source 0 is older: priority is compared first, age just among equals. With all at
    // 128, a newcomer at 200 takes source 0, and one at 128 is refused, because the newcomer must
    // be strictly more important than its victim.
    const Case cases[] = {
        {"more important takes the least important", 64, 200, true, 5},
        {"more important takes the oldest of equals", 128, 200, true, 0},
        {"equal priority is refused", 128, 128, false, -1},
        {"less important is refused", 128, 64, false, -1},
        {"the least important goes even when newer", 64, 128, true, 5},
        {"top priority keeps its channel against top priority", 255, 255, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AudioSource*> busy;
        for (int i = 0; i < AudioSystem::kChannelCount; ++i) {
            int prio = i == 5 ? c.lowOne : 128;
            // In the top-priority row all the sources get 255, not just the sixth, so no weaker
            // victim is left.
            if (c.lowOne == 255) prio = 255;
            busy.push_back(Source(Clip(5.0f), prio));
            busy.back()->Play();
            // Without this step all the sources would have the same age and the oldest of equals
            // would be undefined. One frame sets source 0 apart; the others start together.
            Frames(i == 0 ? 1 : 0);  // the first is the oldest
        }
        ASSERT_EQ(AudioSystem::BusyChannelCount(), AudioSystem::kChannelCount);
        auto* late = Source(Clip(5.0f), c.newcomer);
        late->Play();
        EXPECT_EQ(late->isPlaying(), c.played);
        // With victim -1 the comparison holds for each index, so all the old sources must still be
        // playing.
        for (int i = 0; i < static_cast<int>(busy.size()); ++i)
            EXPECT_EQ(busy[static_cast<size_t>(i)]->isPlaying(), i != c.victim) << "source " << i;
        EXPECT_EQ(AudioSystem::BusyChannelCount(), AudioSystem::kChannelCount);
        // The next row needs empty channels. Destroying takes a step to show in the count, and the
        // assert ends the test if a leftover would spoil the rows after it.
        for (auto* s : busy) Object::Destroy(s->gameObject());
        Object::Destroy(late->gameObject());
        Frames(1);
        ASSERT_EQ(AudioSystem::BusyChannelCount(), 0);
    }
}

TEST_F(AudioTest, RestartingASourceNeedsNoNewChannel) {
    std::vector<AudioSource*> busy;
    for (int i = 0; i < AudioSystem::kChannelCount; ++i) {
        busy.push_back(Source(Clip(5.0f), 200));
        busy.back()->Play();
    }
    // With the channels full and the others at 200, a new sound at priority 0 would be refused.
    // That the source still plays shows that a restart reuses its channel without competing for
    // it.
    busy[3]->SetPriority(0);
    busy[3]->Play();  // its own channel, whatever its priority
    EXPECT_TRUE(busy[3]->isPlaying());
    EXPECT_EQ(AudioSystem::Channel(ChannelOf(busy[3])).priority, 0);
}

// --- clips from files ---------------------------------------------------------------------------

class AudioClipFiles : public AudioTest {
protected:
    // The engine comes up first, then a folder named after the test, so tests in one run do not
    // share files. The Sfx folder is made here because Write creates files but no folders.
    void SetUp() override {
        AudioTest::SetUp();
        mRoot = std::filesystem::temp_directory_path() /
                ("ov-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mRoot / "Sfx");
        Resources::SetRoot(mRoot.string());
    }
    void TearDown() override {
        // Paths such as Sfx/Cut come up in more than one test, so the cache is emptied to keep
        // results loaded from this root out of the next one. The base class goes last, in reverse
        // order of SetUp.
        Resources::ClearCache();
        std::filesystem::remove_all(mRoot);
        AudioTest::TearDown();
    }
    void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
        // Binary mode keeps the bytes as given; text mode may change line-end bytes on some
        // platforms.
        std::ofstream out(mRoot / rel, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path mRoot;
};

TEST_F(AudioClipFiles, LoadsByPathWithoutExtension) {
    Write("Sfx/BallHit1.wav", WavBuilder::Pcm16(2, 22050, 11025));
    auto clip = Resources::Load<AudioClip>("Sfx/BallHit1");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "BallHit1");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    // samples() counts frames per channel, not single values: the file holds 22050 values in 11025
    // stereo frames, and 11025 / 22050 Hz gives 0.5 s.
    EXPECT_EQ(clip->samples(), 11025u);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(Resources::Load<AudioClip>("Sfx/BallHit1"), clip);  // cached
}

TEST_F(AudioClipFiles, MissingAndBrokenFilesAreLoggedErrors) {
    auto good = WavBuilder::Pcm16(1, 44100, 1000);
    // The headers take 44 bytes, so 60 bytes keep 16 of the 2000 that the data chunk promises.
    Write("Sfx/Cut.wav", std::vector<uint8_t>(good.begin(), good.begin() + 60));
    Write("Sfx/Text.wav", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'});
    LogCapture cap;
    EXPECT_EQ(Resources::Load<AudioClip>("Sfx/Nothing"), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "AudioClip:No clip at Sfx/Nothing"));
    EXPECT_EQ(Resources::Load<AudioClip>("Sfx/Cut"), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "truncated data"));
    EXPECT_EQ(Resources::Load<AudioClip>("Sfx/Text"), nullptr);
    // One error for each of the three failed loads: a failure must not be reported a second time
    // further up.
    EXPECT_EQ(cap.Count(LogLevel::Error), 3);
}

// Music-length files are read by their header and decoded only when their samples are asked for.
TEST_F(AudioClipFiles, ALongFileIsStreamedWithTheSameFigures) {
    std::vector<int16_t> samples(600000);  // 1.2 MB of stereo
    // A changing pattern makes a misplaced or repeated read show up, which silence would hide. The
    // subtraction wraps in size_t, but the cast keeps the low 16 bits, so i = 0 gives -10000 and i
    // = 1 gives -9963.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    auto bytes = WavBuilder().Riff().Format(1, 2, 44100, 16).Data16(samples).Bytes();
    Write("Sfx/Theme.wav", bytes);
    auto clip = Resources::Load<AudioClip>("Sfx/Theme");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->streamed());
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->samples(), 300000u);
    std::string error;
    // Decoding the same bytes in one go gives the reference that the streamed clip's samples must
    // equal.
    auto whole = WavDecoder::Decode(bytes, error);
    ASSERT_TRUE(whole);
    EXPECT_EQ(clip->data(), whole->samples);

    auto* src = GameObject::Create("music")->AddComponent<AudioSource>();
    src->SetClip(clip);
    src->SetLoop(true);
    src->Play();
    for (int i = 0; i < 10; ++i) Engine::Step(1.0f / 60.0f);
    EXPECT_TRUE(src->isPlaying());

    // A long file whose samples stop short is refused when it loads, as a short one is.
    Write("Sfx/Cut.wav", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1000));
    // The header is whole and still promises 1,200,000 bytes of data, but 1,199,000 are there, so
    // the promise has to be checked against the file's real length.
    LogCapture cap;
    EXPECT_EQ(Resources::Load<AudioClip>("Sfx/Cut"), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "truncated data"));
}
