/*
 * Builds WAV files in memory by appending little-endian bytes to one buffer, whatever the byte
 * order of the host. Calls are chained: Riff first, then chunks in the order wanted, then Bytes
 * for the finished file. Nothing checks that order or the values, which lets tests build files
 * that a decoder has to refuse.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Writes RIFF/WAVE bytes chunk by chunk, so tests can make good, odd and broken files.
class WavBuilder {
public:
    // Has to be the first call, because Bytes() writes the total size at offset 4 without looking
    // at what is there.
    WavBuilder& Riff() {
        Tag("RIFF");
        U32(0);  // patched by Bytes()
        Tag("WAVE");
        return *this;
    }
    WavBuilder& Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t size = 16) {
        Tag("fmt ");
        U32(size);
        U16(tag);
        U16(channels);
        U32(rate);
        // Bytes per second and, below, bytes per frame: 44100 Hz stereo at 16 bits gives 176400
        // and 4. A huge rate wraps, which is well defined for unsigned values.
        U32(rate * channels * bits / 8);
        U16(static_cast<uint16_t>(channels * bits / 8));
        U16(bits);
        // A size above 16 is filled up with zeros so that the chunk is as long as it says; a size
        // below 16 would not shorten it.
        for (uint32_t i = 16; i < size; ++i) mBytes.push_back(0);
        return *this;
    }
    // WAVE_FORMAT_EXTENSIBLE with the given sub-format.
    WavBuilder& Extensible(uint16_t subFormat, uint16_t channels, uint32_t rate, uint16_t bits) {
        Format(0xFFFE, channels, rate, bits, 40);
        // The extension is a 2-byte size, 2 bytes of valid bits, a 4-byte speaker mask and a
        // 16-byte sub-format id. The size counts what follows it, 24 - 2 = 22. The mask and the
        // rest of the id stay zero.
        size_t base = mBytes.size() - 24;  // the 24 bytes after the plain 16
        mBytes[base] = 22;                 // cbSize
        mBytes[base + 2] = static_cast<uint8_t>(bits);
        mBytes[base + 8] = static_cast<uint8_t>(subFormat & 0xff);
        mBytes[base + 9] = static_cast<uint8_t>(subFormat >> 8);
        return *this;
    }
    WavBuilder& Chunk(const char* tag, const std::vector<uint8_t>& body, bool pad = true) {
        Tag(tag);
        U32(static_cast<uint32_t>(body.size()));
        mBytes.insert(mBytes.end(), body.begin(), body.end());
        // RIFF chunks start at even offsets. The pad byte is not counted in the size: a body of 3
        // bytes says 3 and takes up 4.
        if (pad && body.size() % 2) mBytes.push_back(0);
        return *this;
    }
    // A chunk header that promises `declared` bytes followed by only `body`.
    WavBuilder& ShortChunk(const char* tag, uint32_t declared, const std::vector<uint8_t>& body) {
        Tag(tag);
        U32(declared);
        mBytes.insert(mBytes.end(), body.begin(), body.end());
        return *this;
    }
    WavBuilder& Data16(const std::vector<int16_t>& samples) {
        std::vector<uint8_t> body;
        for (int16_t s : samples) {
            // Low byte first: -1000 is 0xFC18 and is written as 18 FC.
            body.push_back(static_cast<uint8_t>(s & 0xff));
            body.push_back(static_cast<uint8_t>((s >> 8) & 0xff));
        }
        return Chunk("data", body);
    }
    std::vector<uint8_t> Bytes() const {
        // Patches a copy, so the builder can be extended and asked again. The size leaves out the
        // first 8 bytes: a file of 244 bytes says 236.
        std::vector<uint8_t> out = mBytes;
        if (out.size() >= 8) {
            uint32_t size = static_cast<uint32_t>(out.size() - 8);
            for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(size >> (8 * i));
        }
        return out;
    }

    // A plain 16-bit PCM file of `frames` frames of silence.
    static std::vector<uint8_t> Pcm16(uint16_t channels, uint32_t rate, size_t frames) {
        // Data16 takes interleaved values, so each frame needs one per channel.
        return WavBuilder().Riff().Format(1, channels, rate, 16).Data16(std::vector<int16_t>(frames * channels, 0)).Bytes();
    }

private:
    // Copies exactly four characters without the terminator, so a tag must have at least four;
    // "fmt " needs its space.
    void Tag(const char* t) { mBytes.insert(mBytes.end(), t, t + 4); }
    void U16(uint16_t v) {
        mBytes.push_back(static_cast<uint8_t>(v));
        mBytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) mBytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> mBytes;
};
