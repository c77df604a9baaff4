#pragma once
#include <memory>

namespace engine {

class AudioClip;
class AudioSource;

// The sound output and its channels. Sources play on one of kChannelCount channels; when all are
// busy, a new sound takes the channel of the least important one (lowest priority, then the oldest)
// if that one is strictly less important than the newcomer, else the newcomer is not played.
// Elapsed time, loops and ends are kept here for every backend, so a run without a device behaves
// like one with it.
class AudioSystem {
public:
    static constexpr int kChannelCount = 32;
    static constexpr int kFrequency = 44100;

    // Opens the sound device (44.1 kHz stereo) unless headless; without a device the game runs
    // silent with the same bookkeeping. Hooks the frame loop; Engine::Shutdown closes it again.
    // Returns whether a device is open.
    static bool Init(bool headless);
    static void Shutdown();
    static bool IsInitialized();
    static bool HasDevice();
    // Bumped each time a device opens, so clips know when their converted copy is stale.
    static int DeviceGeneration();

    // Scales every source, 0..1.
    static void SetMasterVolume(float volume);
    static float MasterVolume();

    // Advances every playing channel by `seconds` (the frame hook passes the unscaled frame time,
    // as a device plays on while the game is paused).
    static void Update(float seconds);

    // Channel bookkeeping, for tools and tests.
    struct ChannelInfo {
        bool busy = false;
        const AudioSource* owner = nullptr;
        const AudioClip* clip = nullptr;
        bool oneShot = false;
        bool loop = false;
        bool paused = false;
        int priority = 0;
        float time = 0;    // seconds into the clip
        float volume = 0;  // what the device is given: master × source × one-shot scale, 0 when muted
    };
    static ChannelInfo Channel(int index);
    static int BusyChannelCount();

private:
    friend class AudioSource;
    // Returns the channel or -1 when every channel holds a more important sound.
    static int StartVoice(AudioSource* owner, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale);
    static void StopVoices(const AudioSource* owner);
    static void PauseVoices(const AudioSource* owner, bool paused);
    static bool IsPlaying(const AudioSource* owner);
    static float MainVoiceTime(const AudioSource* owner);
    // Volume or mute of the source changed.
    static void RefreshVolume(const AudioSource* owner);
    // The source is going away: its channels are freed at once.
    static void Forget(const AudioSource* owner);
};

}  // namespace engine
