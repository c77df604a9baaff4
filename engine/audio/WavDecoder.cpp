/*
 * Turns the bytes of a RIFF/WAVE file into interleaved 16-bit samples. Locate walks the chunks,
 * lets ParseFormat fill a Format, and stops at the data chunk with its offset and frame count.
 * ReadInfo returns just that result, while Decode hands the same Format to Convert. Convert checks
 * no bounds itself and relies on the limits Locate and ParseFormat have already enforced.
 */
#include "engine/audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Builds the value byte by byte as little-endian, so neither the host's byte order nor the
// alignment of p matters.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    // Each byte is widened to unsigned before the shift, as a top byte of 0x80 or more would not
    // fit a signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

int16_t FromFloat(double v) {
    // Only NaN differs from itself. Clamping would let it through, and lround has no defined value
    // for it.
    if (!(v == v)) return 0;  // NaN
    v = std::clamp(v, -1.0, 1.0);
    // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
    return static_cast<int16_t>(std::lround(v * 32767.0));
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
};

// The caller must have checked that `size` bytes are readable at p. Fields are written as they are
// read, so f is meaningful only when this returns true.
bool ParseFormat(const uint8_t* p, uint32_t size, Format& f, std::string& error) {
    if (size < 16) {
        error = "format chunk too short";
        return false;
    }
    f.tag = U16(p);
    f.channels = U16(p + 2);
    uint32_t rate = U32(p + 4);
    f.bits = U16(p + 14);
    if (f.tag == kFormatExtensible) {
        // The sub-format GUID takes bytes 24 to 39, hence the minimum of 40.
        if (size < 40) {
            error = "extensible format chunk too short";
            return false;
        }
        f.tag = U16(p + 24);  // first two bytes of the sub-format GUID
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
        error = "unsupported sample format " + std::to_string(f.tag);
        return false;
    }
    // Leaves only whole sample widths of 1 to 8 bytes, which Locate divides by and Convert uses as
    // its stride. It also means that a float format that is not 32 bit must be 64 bit.
    bool bitsOk = f.tag == kFormatPcm ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                                      : (f.bits == 32 || f.bits == 64);
    if (!bitsOk) {
        error = "unsupported bits per sample " + std::to_string(f.bits);
        return false;
    }
    if (f.channels < 1 || f.channels > WavDecoder::kMaxChannels) {
        error = "unsupported channel count " + std::to_string(f.channels);
        return false;
    }
    // Compared while still unsigned, so a rate above the int range is rejected instead of turning
    // negative.
    if (rate < static_cast<uint32_t>(WavDecoder::kMinFrequency) || rate > static_cast<uint32_t>(WavDecoder::kMaxFrequency)) {
        error = "unsupported sample rate " + std::to_string(rate);
        return false;
    }
    f.frequency = static_cast<int>(rate);
    return true;
}

// `data` must hold frames × channels samples of the source width; the output has the same order
// and count.
void Convert(const Format& f, const uint8_t* data, size_t frames, std::vector<int16_t>& out) {
    const size_t count = frames * static_cast<size_t>(f.channels);
    out.resize(count);
    const size_t width = static_cast<size_t>(f.bits / 8);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = data + i * width;
        int16_t v = 0;
        if (f.tag == kFormatPcm) {
            switch (f.bits) {
                // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
                // and 255 becomes 32512.
                case 8: v = static_cast<int16_t>((static_cast<int>(s[0]) - 128) * 256); break;
                case 16: v = static_cast<int16_t>(U16(s)); break;
                case 24: v = static_cast<int16_t>(U16(s + 1)); break;  // the top two bytes
                case 32: v = static_cast<int16_t>(U16(s + 2)); break;
            }
        } else if (f.bits == 32) {
            uint32_t raw = U32(s);
            float x;
            // Copies the bit pattern into the float; a pointer cast would break the aliasing
            // rules.
            std::memcpy(&x, &raw, sizeof x);
            v = FromFloat(x);
        } else {
            uint64_t raw = static_cast<uint64_t>(U32(s)) | (static_cast<uint64_t>(U32(s + 4)) << 32);
            double x;
            std::memcpy(&x, &raw, sizeof x);
            v = FromFloat(x);
        }
        out[i] = v;
    }
}

// Walks the chunks up to the data chunk; the last format chunk before it counts.
std::optional<WavInfo> Locate(std::span<const uint8_t> head, size_t fileSize, Format& format, std::string& error) {
    const uint8_t* p = head.data();
    // Bytes that are both in the buffer and inside the file. As n never exceeds fileSize, the
    // subtraction for `available` below cannot wrap.
    const size_t n = std::min(head.size(), fileSize);
    if (n < 12 || !Tag(p, "RIFF") || !Tag(p + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    // The RIFF size field is often wrong in the wild; the chunks themselves are trusted only as far
    // as the file reaches.
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= n) {
        const uint8_t* chunk = p + pos;
        const uint32_t size = U32(chunk + 4);
        const size_t bodyStart = pos + 8;
        const size_t available = fileSize - bodyStart;
        if (Tag(chunk, "fmt ")) {
            // The format body is read right here, so it must lie within the head as well as within
            // the file.
            if (size > available || size > n - bodyStart) {
                error = "truncated format chunk";
                return std::nullopt;
            }
            if (!ParseFormat(p + bodyStart, size, format, error)) return std::nullopt;
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return std::nullopt;
            }
            // Checked against the file, not the head, so ReadInfo can accept samples it was not
            // given. Decode passes the whole file as head, so there the same check covers the
            // buffer.
            if (size > available) {
                error = "truncated data: " + std::to_string(available) + " of " + std::to_string(size) + " bytes";
                return std::nullopt;
            }
            // Cannot be zero after ParseFormat. For 16-bit stereo it is 4, so 10 data bytes make 2
            // frames.
            const size_t frameBytes = static_cast<size_t>(format.channels) * static_cast<size_t>(format.bits / 8);
            WavInfo info;
            info.channels = format.channels;
            info.frequency = format.frequency;
            info.sourceBits = format.bits;
            info.frames = size / frameBytes;  // a partial last frame is dropped
            info.dataOffset = bodyStart;
            if (info.frames == 0) {
                error = "no samples";
                return std::nullopt;
            }
            return info;
        } else if (size > available) {
            error = "truncated chunk";
            return std::nullopt;
        }
        // A chunk of 5 bytes moves on by 6 from its body.
        pos = bodyStart + size + (size & 1u);  // chunks are padded to even sizes
    }
    // Tells a head that was too short from a file that ran out of chunks: here the file has room
    // for another chunk header, so a longer head may succeed.
    if (n < fileSize && pos + 8 <= fileSize) {
        error = "the data chunk starts past the head read";
        return std::nullopt;
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return std::nullopt;
}

}  // namespace

std::optional<WavInfo> WavDecoder::ReadInfo(std::span<const uint8_t> head, size_t fileSize, std::string& error) {
    Format format;
    return Locate(head, fileSize, format, error);
}

std::optional<WavData> WavDecoder::Decode(std::span<const uint8_t> bytes, std::string& error) {
    Format format;
    auto info = Locate(bytes, bytes.size(), format, error);
    if (!info) return std::nullopt;
    WavData out;
    out.channels = info->channels;
    out.frequency = info->frequency;
    out.sourceBits = info->sourceBits;
    Convert(format, bytes.data() + info->dataOffset, info->frames, out.samples);
    return out;
}

}  // namespace engine
