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

// Where the samples of a RIFF/WAVE file lie and what they are, read from its first bytes only.
struct WavInfo {
    int channels = 0;
    int frequency = 0;
    int sourceBits = 0;
    size_t frames = 0;
    size_t dataOffset = 0;  // first sample byte from the start of the file
};

// Reads integer PCM (8, 16, 24, 32 bit) and float PCM (32, 64 bit), plain or extensible format,
// from a byte buffer. Every field is checked before it is used; on failure `error` says why.
class WavDecoder {
public:
    static constexpr int kMaxChannels = 8;
    static constexpr int kMinFrequency = 1000;
    static constexpr int kMaxFrequency = 384000;

    static std::optional<WavData> Decode(std::span<const uint8_t> bytes, std::string& error);
    // The format and sample count from the head of a file of `fileSize` bytes, without reading the
    // samples: the data chunk must start inside `head` and end inside the file.
    static std::optional<WavInfo> ReadInfo(std::span<const uint8_t> head, size_t fileSize, std::string& error);
};

}  // namespace engine
