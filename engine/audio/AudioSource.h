#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// Plays a clip on one of the AudioSystem's channels. Muted sources keep playing silently, so that
// unmuting makes a running sound audible at once. Priority 0..255: a higher value keeps its channel
// when channels run out. Disabling the source or its object stops it.
class AudioSource : public Behaviour {
public:
    static constexpr int kDefaultPriority = 128;

    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return mClip; }
    // A different clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return mVolume; }
    void SetVolume(float volume);
    bool mute() const { return mMute; }
    void SetMute(bool mute);
    bool loop() const { return mLoop; }
    // Takes effect on the running sound: turned off, it ends at the end of the current pass.
    void SetLoop(bool loop) { mLoop = loop; }
    int priority() const { return mPriority; }
    void SetPriority(int priority);
    bool playOnAwake() const { return mPlayOnAwake; }
    void SetPlayOnAwake(bool play) { mPlayOnAwake = play; }

    // From the start of the clip, replacing what this source played with Play before.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once beside the source's own clip, at the source's volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // True while the clip or a one-shot of this source sounds (not while paused).
    bool isPlaying() const;
    // Seconds into the clip started by Play; 0 when it is not playing.
    float time() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<AudioClip> mClip;
    float mVolume = 1.0f;
    bool mMute = false;
    bool mLoop = false;
    int mPriority = kDefaultPriority;
    bool mPlayOnAwake = true;
    bool mStarted = false;
};

}  // namespace engine
