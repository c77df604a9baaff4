#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// PCM decoded from a RIFF/WAVE file, as interleaved signed 16-bit samples.
struct WavData {
    int channels = 0;
    int frequency = 0;
    int sourceBits = 0;  // bits per sample in the file
    std::vector<int16_t> samples;
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Reads integer PCM (8, 16, 24, 32 bit) and float PCM (32, 64 bit), plain or extensible format,
// from a byte buffer. Every field is checked before it is used; on failure `error` says why.
class WavDecoder {
public:
    static constexpr int kMaxChannels = 8;
    static constexpr int kMinFrequency = 1000;
    static constexpr int kMaxFrequency = 384000;

    static std::optional<WavData> Decode(std::span<const uint8_t> bytes, std::string& error);
};

}  // namespace engine
