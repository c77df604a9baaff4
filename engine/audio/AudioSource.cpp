/*
 * Holds the settings of one sound emitter and leaves the playing to AudioSystem, which keeps the
 * channels. No playing state is stored here: isPlaying and time ask AudioSystem by the source's
 * address, and loop, mute, volume and priority are read back from the source while it sounds.
 * Volume and mute changes are pushed at once, since the system's update does not poll them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// The channels hold a raw pointer to this source, so its voices have to be freed before it goes.
AudioSource::~AudioSource() { AudioSystem::Forget(this); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == mClip) return;
    // Ends the one-shots of this source as well as the old clip.
    AudioSystem::StopVoices(this);
    mClip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    mVolume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    AudioSystem::RefreshVolume(this);
}

void AudioSource::SetMute(bool mute) {
    mMute = mute;
    AudioSystem::RefreshVolume(this);
}

void AudioSource::SetPriority(int priority) { mPriority = std::clamp(priority, 0, 255); }

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource:Cannot play a disabled audio source on '" + (gameObject() ? gameObject()->name() : std::string()) + "'");
        return;
    }
    if (!mClip) return;
    AudioSystem::StartVoice(this, mClip, false, 1.0f);
}

void AudioSource::Stop() { AudioSystem::StopVoices(this); }
void AudioSource::Pause() { AudioSystem::PauseVoices(this, true); }
void AudioSource::UnPause() { AudioSystem::PauseVoices(this, false); }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource:Cannot play a disabled audio source on '" + (gameObject() ? gameObject()->name() : std::string()) + "'");
        return;
    }
    AudioSystem::StartVoice(this, std::move(clip), true, volumeScale);
}

bool AudioSource::isPlaying() const { return AudioSystem::IsPlaying(this); }
float AudioSource::time() const { return AudioSystem::MainVoiceTime(this); }

void AudioSource::Start() {
    // From now on OnEnable plays the clip again after OnDisable has stopped it, if mPlayOnAwake is
    // set.
    mStarted = true;
    if (mPlayOnAwake) Play();
}

void AudioSource::OnEnable() {
    // On the first enable the fields are not set yet (objects are built in code); Start plays it.
    if (mStarted && mPlayOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
