/*
 * Maps each channel call onto SDL_mixer: a clip held in memory plays on the mixer channel of the
 * same index, a streamed one on the single music stream. mMusicChannel records which channel holds
 * that stream, or -1, and Halt, SetPaused and SetVolume compare against it to choose between the
 * music and the channel functions.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Out-of-range volumes are clamped before scaling; with MIX_MAX_VOLUME at 128, 0.5 gives 64.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

void SdlAudioBackend::Start(int channel, AudioClip& clip, bool loop, float volume) {
    if (clip.streamed()) {
        // A chunk may still be playing here. Once this channel owns the music, Halt reaches only
        // the music, so the chunk has to be stopped first.
        Mix_HaltChannel(channel);
        Mix_Music* music = clip.DeviceMusic();
        if (!music) {
            Halt(channel);
            return;
        }
        mMusicChannel = channel;
        Mix_VolumeMusic(MixerVolume(volume));
        if (Mix_PlayMusic(music, loop ? -1 : 0) < 0 && !mReportedFailure) {
            mReportedFailure = true;
            Log::Error(std::string("Audio:Cannot play ") + clip.name() + ": " + Mix_GetError());
        }
        return;
    }
    // Gives up the music stream first; otherwise later volume, pause and halt calls for this chunk
    // would go to the music.
    if (channel == mMusicChannel) Halt(channel);
    Mix_Chunk* chunk = clip.DeviceChunk();
    if (!chunk) {
        Mix_HaltChannel(channel);
        return;
    }
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0 && !mReportedFailure) {
        mReportedFailure = true;  // once: a broken device would otherwise log every sound
        Log::Error(std::string("Audio:Cannot play ") + clip.name() + ": " + Mix_GetError());
    }
}

void SdlAudioBackend::Halt(int channel) {
    if (channel == mMusicChannel) {
        Mix_HaltMusic();
        mMusicChannel = -1;
        return;
    }
    Mix_HaltChannel(channel);
}

void SdlAudioBackend::SetPaused(int channel, bool paused) {
    if (channel == mMusicChannel) {
        if (paused)
            Mix_PauseMusic();
        else
            Mix_ResumeMusic();
        return;
    }
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void SdlAudioBackend::SetVolume(int channel, float volume) {
    if (channel == mMusicChannel)
        Mix_VolumeMusic(MixerVolume(volume));
    else
        Mix_Volume(channel, MixerVolume(volume));
}

}  // namespace engine
