#pragma once
// 16-bit PCM WAV files: writing what the synthesiser makes and reading it back for checks.
#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

struct WavData {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, nominal range -1..1

    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Samples are clamped to -1..1 and rounded to 16 bits.
bool WriteWav16(const std::string& path, const WavData& wav, std::string* error);

// Reads a 16-bit PCM WAV. Anything else, or a malformed file, gives false and a reason.
bool ReadWav16(const std::string& path, WavData* out, std::string* error);
// The same from bytes in memory.
bool ParseWav16(const std::vector<uint8_t>& bytes, WavData* out, std::string* error);

}  // namespace sfx
