#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// A sound held as interleaved 16-bit PCM at its own rate and channel count. The copy converted for
// the open sound device is made the first time the clip plays there. A long file (the music) is
// streamed from its file instead: loading reads its header only, and the samples are decoded when
// first asked for, which a device never does (it streams the file itself).
class AudioClip {
public:
    // "Sfx/BallHit1" → <resource root>/Sfx/BallHit1.wav. A missing or broken file is one logged error
    // and nullptr.
    static std::shared_ptr<AudioClip> LoadResource(std::string_view path);
    static std::shared_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, std::string name);
    // Interleaved samples, `channels` per frame; a trailing partial frame is dropped.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, std::vector<int16_t> samples, int channels, int frequency);

    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return mName; }
    int channels() const { return mChannels; }
    int frequency() const { return mFrequency; }
    // Frames (samples per channel).
    size_t samples() const { return mFrames; }
    // Seconds.
    float length() const { return mFrequency > 0 ? static_cast<float>(static_cast<double>(samples()) / mFrequency) : 0.0f; }
    // Decodes a streamed clip on first use.
    const std::vector<int16_t>& data() const;
    // Played from its file (the device's music stream) rather than from memory.
    bool streamed() const { return !mFile.empty(); }

    // The chunk for the open device, converted on first use; nullptr without a device or when the
    // conversion fails. Engine use only.
    Mix_Chunk* DeviceChunk();
    // The music stream of a streamed clip for the open device, opened on first use.
    Mix_Music* DeviceMusic();

private:
    struct DeviceCopy;
    struct DeviceStream;
    void ReleaseDeviceCopy();

    std::string mName;
    mutable std::vector<int16_t> mData;
    size_t mFrames = 0;
    std::string mFile;  // a streamed clip's file
    int mChannels = 0;
    int mFrequency = 0;
    std::unique_ptr<DeviceCopy> mDevice;
    std::unique_ptr<DeviceStream> mStream;
};

}  // namespace engine
