/*
 * Keeps a fixed table of voices, one for each mixer channel, and runs their clocks itself, so that
 * sounds take their time with or without a device. StartVoice picks a channel, fills the voice and
 * starts the backend; Update, hooked to the engine's input phase, adds the frame time and loops or
 * frees voices whose clip has run out. Init chooses the SDL or the silent backend, and Shutdown
 * frees the voices before it closes the device. A voice whose busy flag is false is free, and its
 * other fields are at their defaults.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// The sound on one channel. owner is a raw pointer, which the source's destructor clears through
// Forget, while clip is shared, so a one-shot plays on after its caller lets go of the clip.
struct Voice {
    bool busy = false;
    AudioSource* owner = nullptr;
    std::shared_ptr<AudioClip> clip;  // kept alive while it plays
    bool oneShot = false;
    bool deviceLoop = false;  // what the device was told
    bool paused = false;
    float volumeScale = 1.0f;
    float sentVolume = -1.0f;
    double elapsed = 0;
    uint64_t serial = 0;  // start order, to find the oldest
};

// Plain globals: clips held by static caches ask for these while the program exits.
constinit bool gDevice = false;
// Goes up with each device opened and is not reset by Shutdown, so that copies an AudioClip made
// for a closed device are recognised as stale.
constinit int gGeneration = 0;

struct State {
    bool initialized = false;
    bool ownsSdlAudio = false;
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    std::array<Voice, AudioSystem::kChannelCount> voices;
    float master = 1.0f;
    uint64_t serial = 0;
    int updateHook = 0;
    int shutdownHook = 0;
};

State& S() {
    static State state;
    return state;
}

// Asks the owner each time instead of storing the flag, which is how SetLoop reaches a sound that
// is already playing.
bool VoiceLoops(const Voice& v) { return !v.oneShot && v.owner && v.owner->loop(); }
int VoicePriority(const Voice& v) { return v.owner ? v.owner->priority() : 0; }

float EffectiveVolume(const Voice& v) {
    if (!v.owner || v.owner->mute()) return 0.0f;
    // With master 0.5, source volume 0.8 and scale 1 the result is 0.4; a volumeScale above 1 can
    // make up for a low volume but not pass full level.
    return std::clamp(S().master * v.owner->volume() * v.volumeScale, 0.0f, 1.0f);
}

void PushVolume(int channel, Voice& v) {
    float vol = EffectiveVolume(v);
    if (vol == v.sentVolume) return;
    v.sentVolume = vol;
    S().backend->SetVolume(channel, vol);
}

// halt is false when the device ends the sound by itself. Assigning a fresh Voice drops the clip
// reference and may destroy the clip, so a halt has to come first.
void FreeVoice(int channel, bool halt) {
    Voice& v = S().voices[static_cast<size_t>(channel)];
    if (!v.busy) return;
    if (halt) S().backend->Halt(channel);
    v = Voice{};
}

bool OpenDevice() {
    auto& s = S();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("Audio:No sound device (") + SDL_GetError() + "); the game runs silent");
            return false;
        }
        // Remembered so that the audio subsystem is shut down again just when it was started here,
        // not when the program had it running already.
        s.ownsSdlAudio = true;
    }
    if (Mix_OpenAudio(AudioSystem::kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("Audio:No sound device (") + Mix_GetError() + "); the game runs silent");
        if (s.ownsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.ownsSdlAudio = false;
        return false;
    }
    Mix_AllocateChannels(AudioSystem::kChannelCount);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    Log::Info("Audio:Device open at " + std::to_string(freq) + " Hz, " + std::to_string(channels) + " channels");
    return true;
}

}  // namespace

bool AudioSystem::Init(bool headless) {
    auto& s = S();
    // Until Shutdown a further call changes nothing, whatever headless says, and reports whether a
    // device is open.
    if (s.initialized) return gDevice;
    s.initialized = true;
    gDevice = !headless && OpenDevice();
    if (gDevice) {
        ++gGeneration;
        s.backend = std::make_unique<SdlAudioBackend>();
    } else {
        s.backend = std::make_unique<NullAudioBackend>();
    }
    s.updateHook = Engine::AddHook(Engine::Phase::Input, 50, [] { Update(Time::UnscaledDeltaTime()); });
    s.shutdownHook = Engine::AddHook(Engine::Phase::Shutdown, 50, [] { Shutdown(); });
    return gDevice;
}

void AudioSystem::Shutdown() {
    auto& s = S();
    if (!s.initialized) return;
    // The backend halts the channels and the voices let go of their clips while the mixer is still
    // open.
    for (int ch = 0; ch < kChannelCount; ++ch) FreeVoice(ch, true);
    Engine::RemoveHook(s.updateHook);
    Engine::RemoveHook(s.shutdownHook);
    if (gDevice) {
        Mix_CloseAudio();
        if (s.ownsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.ownsSdlAudio = false;
    gDevice = false;
    s.backend = std::make_unique<NullAudioBackend>();
    s.master = 1.0f;
    s.initialized = false;
}

bool AudioSystem::IsInitialized() { return S().initialized; }
bool AudioSystem::HasDevice() { return gDevice; }
int AudioSystem::DeviceGeneration() { return gGeneration; }

void AudioSystem::SetMasterVolume(float volume) {
    auto& s = S();
    s.master = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    for (int ch = 0; ch < kChannelCount; ++ch)
        if (s.voices[static_cast<size_t>(ch)].busy) PushVolume(ch, s.voices[static_cast<size_t>(ch)]);
}

float AudioSystem::MasterVolume() { return S().master; }

void AudioSystem::Update(float seconds) {
    auto& s = S();
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    for (int ch = 0; ch < kChannelCount; ++ch) {
        Voice& v = s.voices[static_cast<size_t>(ch)];
        if (!v.busy || v.paused) continue;
        const double length = v.clip ? v.clip->length() : 0.0;
        const bool loops = VoiceLoops(v);
        v.elapsed += seconds;
        // Handled apart because a looping clip of length 0 would reach fmod with a zero divisor,
        // which gives NaN.
        if (length <= 0) {
            FreeVoice(ch, true);
            continue;
        }
        if (v.elapsed < length) continue;
        if (loops) {
            // Keeps the overshoot: a clip of 2 s at 1.9 s, moved by 0.3 s, goes on at 0.2 s. A
            // step longer than the clip skips whole passes.
            v.elapsed = std::fmod(v.elapsed, length);
            if (!v.deviceLoop) {  // looping was switched on while it played once
                v.deviceLoop = true;
                s.backend->Start(ch, *v.clip, true, EffectiveVolume(v));
                v.sentVolume = EffectiveVolume(v);
            }
        } else {
            // A single pass ends by itself on the device; a sound whose loop switch was turned off
            // while it played is still looping there and is stopped at the end of this pass.
            FreeVoice(ch, v.deviceLoop);
        }
    }
}

AudioSystem::ChannelInfo AudioSystem::Channel(int index) {
    ChannelInfo info;
    if (index < 0 || index >= kChannelCount) return info;
    const Voice& v = S().voices[static_cast<size_t>(index)];
    if (!v.busy) return info;
    info.busy = true;
    info.owner = v.owner;
    info.clip = v.clip.get();
    info.oneShot = v.oneShot;
    info.loop = VoiceLoops(v);
    info.paused = v.paused;
    info.priority = VoicePriority(v);
    info.time = static_cast<float>(v.elapsed);
    info.volume = EffectiveVolume(v);
    return info;
}

int AudioSystem::BusyChannelCount() {
    int n = 0;
    for (auto& v : S().voices) n += v.busy ? 1 : 0;
    return n;
}

int AudioSystem::StartVoice(AudioSource* owner, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale) {
    auto& s = S();
    if (!owner || !clip) return -1;
    if (!s.initialized) Init(true);  // sources used before the game set audio up still keep time

    int channel = -1;
    if (!oneShot) {  // Play restarts the source's own sound where it plays
        for (int ch = 0; ch < kChannelCount && channel < 0; ++ch) {
            const Voice& v = s.voices[static_cast<size_t>(ch)];
            if (v.busy && v.owner == owner && !v.oneShot) channel = ch;
        }
    }
    for (int ch = 0; ch < kChannelCount && channel < 0; ++ch)
        if (!s.voices[static_cast<size_t>(ch)].busy) channel = ch;
    if (channel < 0) {
        // The victim is the voice of lowest priority and, among equals, the oldest. With
        // priorities 128, 64 and 64 and serials 2, 9 and 5 the third is chosen; a newcomer of
        // priority 65 takes its channel, one of 64 gets -1.
        int victim = -1;
        for (int ch = 0; ch < kChannelCount; ++ch) {
            const Voice& v = s.voices[static_cast<size_t>(ch)];
            if (victim < 0) {
                victim = ch;
                continue;
            }
            const Voice& w = s.voices[static_cast<size_t>(victim)];
            if (VoicePriority(v) < VoicePriority(w) || (VoicePriority(v) == VoicePriority(w) && v.serial < w.serial))
                victim = ch;
        }
        // Only a more important sound takes a busy channel: equal ones keep theirs, so the music
        // (priority 255) is never cut by effects of the top priority.
        if (VoicePriority(s.voices[static_cast<size_t>(victim)]) >= owner->priority()) return -1;
        channel = victim;
    }
    FreeVoice(channel, true);

    Voice& v = s.voices[static_cast<size_t>(channel)];
    v.busy = true;
    v.owner = owner;
    v.clip = std::move(clip);
    v.oneShot = oneShot;
    v.volumeScale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    // Needs owner and oneShot from the lines above, and has to be set before Start hands it to the
    // backend.
    v.deviceLoop = VoiceLoops(v);
    v.serial = ++s.serial;
    v.sentVolume = EffectiveVolume(v);
    s.backend->Start(channel, *v.clip, v.deviceLoop, v.sentVolume);
    return channel;
}

void AudioSystem::StopVoices(const AudioSource* owner) {
    for (int ch = 0; ch < kChannelCount; ++ch)
        if (S().voices[static_cast<size_t>(ch)].owner == owner) FreeVoice(ch, true);
}

void AudioSystem::PauseVoices(const AudioSource* owner, bool paused) {
    auto& s = S();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        Voice& v = s.voices[static_cast<size_t>(ch)];
        // A channel already in the wanted state is left out, so a repeated Pause does not reach
        // the backend again.
        if (!v.busy || v.owner != owner || v.paused == paused) continue;
        v.paused = paused;
        s.backend->SetPaused(ch, paused);
    }
}

bool AudioSystem::IsPlaying(const AudioSource* owner) {
    for (auto& v : S().voices)
        if (v.busy && v.owner == owner && !v.paused) return true;
    return false;
}

float AudioSystem::MainVoiceTime(const AudioSource* owner) {
    // Paused voices count here too, so the position stays readable while the clip is paused.
    for (auto& v : S().voices)
        if (v.busy && v.owner == owner && !v.oneShot) return static_cast<float>(v.elapsed);
    return 0.0f;
}

void AudioSystem::RefreshVolume(const AudioSource* owner) {
    auto& s = S();
    for (int ch = 0; ch < kChannelCount; ++ch)
        if (s.voices[static_cast<size_t>(ch)].busy && s.voices[static_cast<size_t>(ch)].owner == owner)
            PushVolume(ch, s.voices[static_cast<size_t>(ch)]);
}

void AudioSystem::Forget(const AudioSource* owner) { StopVoices(owner); }

}  // namespace engine
