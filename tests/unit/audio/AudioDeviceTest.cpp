#include <SDL_mixer.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AudioFixture.h"
#include "WavBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

using namespace engine;

// The SDL_mixer path against SDL's silent "dummy" driver: clips are converted for the device and
// played on mixer channels while the bookkeeping stays the same as without a device.
class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Engine::Init({.headless = false});
        if (!AudioSystem::Init(false)) GTEST_SKIP() << "no dummy audio driver";
    }
    void TearDown() override { Engine::Shutdown(); }
};

TEST_F(AudioDeviceTest, PlaysConvertedClipsWithTheSameBookkeeping) {
    EXPECT_TRUE(AudioSystem::HasDevice());
    // 8-bit-sourced mono at 22.05 kHz must be converted for the 44.1 kHz stereo device.
    std::vector<int16_t> samples(11025);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i % 100) * 300 - 15000);
    auto clip = AudioClip::FromPcm("tone", samples, 1, 22050);
    ASSERT_NE(clip->DeviceChunk(), nullptr);

    auto* go = GameObject::Create("src");
    auto* src = go->AddComponent<AudioSource>();
    src->SetPlayOnAwake(false);
    src->SetClip(clip);
    src->Play();
    src->PlayOneShot(clip, 0.5f);
    EXPECT_TRUE(src->isPlaying());
    for (int i = 0; i < 29; ++i) Engine::Step(1.0f / 60.0f);
    EXPECT_TRUE(src->isPlaying());
    Engine::Step(1.0f / 60.0f);
    EXPECT_FALSE(src->isPlaying());

    src->SetLoop(true);
    src->Play();
    src->Pause();
    src->UnPause();
    src->SetMute(true);
    // Dropping the last reference while the mixer may still hold the chunk halts that channel first.
    src->SetClip(nullptr);
    clip.reset();
    EXPECT_EQ(AudioSystem::BusyChannelCount(), 0);
}

TEST_F(AudioDeviceTest, ClipsSurviveTheDeviceClosingAndReopening) {
    auto clip = AudioClip::FromPcm("c", std::vector<int16_t>(4410, 100), 1, 44100);
    ASSERT_NE(clip->DeviceChunk(), nullptr);
    int generation = AudioSystem::DeviceGeneration();
    AudioSystem::Shutdown();
    EXPECT_EQ(clip->DeviceChunk(), nullptr);
    ASSERT_TRUE(AudioSystem::Init(false));
    EXPECT_NE(AudioSystem::DeviceGeneration(), generation);
    EXPECT_NE(clip->DeviceChunk(), nullptr);
}

// A streamed clip plays on the mixer's music stream; a sound on another channel leaves it playing.
TEST_F(AudioDeviceTest, AStreamedClipPlaysOnTheMusicStream) {
    const auto dir = std::filesystem::temp_directory_path() / ("ov-audio-stream-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto bytes = WavBuilder::Pcm16(2, 44100, 300000);
    std::ofstream(dir / "Theme.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
    Resources::SetRoot(dir.string());
    auto clip = Resources::Load<AudioClip>("Theme");
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->streamed());
    EXPECT_NE(clip->DeviceChunk(), nullptr);  // still playable from memory when asked
    ASSERT_NE(clip->DeviceMusic(), nullptr);

    auto* music = GameObject::Create("music")->AddComponent<AudioSource>();
    music->SetClip(clip);
    music->SetLoop(true);
    music->Play();
    EXPECT_TRUE(Mix_PlayingMusic());
    auto* sfx = GameObject::Create("sfx")->AddComponent<AudioSource>();
    sfx->SetClip(AudioClip::FromPcm("c", std::vector<int16_t>(441, 100), 1, 44100));
    sfx->Play();
    sfx->Stop();
    EXPECT_TRUE(Mix_PlayingMusic());
    music->Pause();
    EXPECT_TRUE(Mix_PausedMusic());
    music->Stop();
    EXPECT_FALSE(Mix_PlayingMusic());

    Resources::ClearCache();
    clip.reset();
    Resources::SetRoot(OV_RESOURCE_DIR);
    std::filesystem::remove_all(dir);
}
