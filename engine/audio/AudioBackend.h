#pragma once

namespace engine {

class AudioClip;

// What the channel bookkeeping of AudioSystem asks of the sound output. The bookkeeping itself
// (which source holds which channel, elapsed time, loops, stealing) is the same for every backend.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Start(int channel, AudioClip& clip, bool loop, float volume) = 0;
    virtual void Halt(int channel) = 0;
    virtual void SetPaused(int channel, bool paused) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
};

// No device: nothing is heard, the bookkeeping runs as usual.
class NullAudioBackend final : public AudioBackend {
public:
    void Start(int, AudioClip&, bool, float) override {}
    void Halt(int) override {}
    void SetPaused(int, bool) override {}
    void SetVolume(int, float) override {}
};

}  // namespace engine
