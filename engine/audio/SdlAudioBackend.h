#pragma once
#include "engine/audio/AudioBackend.h"

namespace engine {

// Output through SDL_mixer channels, one mixer channel per AudioSystem channel; a streamed clip
// plays on the mixer's one music stream instead, owned by the channel that started it last.
class SdlAudioBackend final : public AudioBackend {
public:
    void Start(int channel, AudioClip& clip, bool loop, float volume) override;
    void Halt(int channel) override;
    void SetPaused(int channel, bool paused) override;
    void SetVolume(int channel, float volume) override;

private:
    bool mReportedFailure = false;
    int mMusicChannel = -1;
};

}  // namespace engine
