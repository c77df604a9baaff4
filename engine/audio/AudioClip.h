#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace engine {

// A sound held as interleaved 16-bit PCM at its own rate and channel count. The copy converted for
// the open sound device is made the first time the clip plays there.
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
    size_t samples() const { return mChannels > 0 ? mData.size() / static_cast<size_t>(mChannels) : 0; }
    // Seconds.
    float length() const { return mFrequency > 0 ? static_cast<float>(static_cast<double>(samples()) / mFrequency) : 0.0f; }
    const std::vector<int16_t>& data() const { return mData; }

    // The chunk for the open device, converted on first use; nullptr without a device or when the
    // conversion fails. Engine use only.
    Mix_Chunk* DeviceChunk();

private:
    struct DeviceCopy;
    void ReleaseDeviceCopy();

    std::string mName;
    std::vector<int16_t> mData;
    int mChannels = 0;
    int mFrequency = 0;
    std::unique_ptr<DeviceCopy> mDevice;
};

}  // namespace engine
