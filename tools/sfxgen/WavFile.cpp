/*
 * Converts between float samples and 16-bit PCM WAV bytes. Writing builds the whole file in
 * memory, header first, and stores it in one go; reading loads the whole file and hands it to the
 * parser, which walks the chunks until it meets the sample data. Failures return false and put a
 * reason in the error string, which may be null.
 */
#include "tools/sfxgen/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace sfx {

namespace {

// ReadWav16 checks this limit before it allocates its buffer.
constexpr size_t kMaxFileBytes = 256u * 1024u * 1024u;

// WAV numbers are little-endian, so the low byte goes first whatever the host's byte order.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xff));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
    // Each byte is widened to uint32_t before the shift; otherwise the top byte would be shifted
    // as a signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool WriteWav16(const std::string& path, const WavData& wav, std::string* error) {
    // The channel test comes first, so the remainder is never taken by 0. Three samples in two
    // channels are refused as an incomplete frame.
    if (wav.channels < 1 || wav.channels > 2 || wav.sampleRate <= 0 || wav.samples.size() % wav.channels != 0) {
        if (error) *error = "bad audio layout for " + path;
        return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(wav.samples.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte id and size: 44 header bytes - 8 = 36, plus the
    // data.
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, static_cast<uint16_t>(wav.channels));
    Put32(b, static_cast<uint32_t>(wav.sampleRate));
    Put32(b, static_cast<uint32_t>(wav.sampleRate * wav.channels * 2));
    Put16(b, static_cast<uint16_t>(wav.channels * 2));
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    for (float s : wav.samples) {
        // Scaling by 32767 keeps both ends within int16_t. Reading divides by 32768, so 1.0 comes
        // back as about 0.99997.
        const double v = std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0;
        Put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    // A stream that failed to open stays failed, so this one test covers opening and writing.
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

// Leaves out untouched on failure, since it is filled only after the format and the data size have
// passed their checks.
bool ParseWav16(const std::vector<uint8_t>& bytes, WavData* out, std::string* error) {
    auto fail = [error](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
        return fail("not a RIFF/WAVE file");
    size_t pos = 12;
    bool haveFmt = false;
    int channels = 0, rate = 0, bits = 0;
    while (pos + 8 <= bytes.size()) {
        const std::string id(bytes.begin() + static_cast<long>(pos), bytes.begin() + static_cast<long>(pos) + 4);
        const uint32_t size = Get32(&bytes[pos + 4]);
        pos += 8;
        // Written as a subtraction because pos is at most bytes.size() here, so it cannot wrap.
        if (size > bytes.size() - pos) return fail("chunk runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) return fail("short fmt chunk");
            const uint8_t* f = &bytes[pos];
            if (Get16(f) != 1) return fail("not PCM");
            channels = Get16(f + 2);
            // A rate above the int range turns negative here and is refused by the range test
            // below.
            rate = static_cast<int>(Get32(f + 4));
            bits = Get16(f + 14);
            if (bits != 16) return fail("not 16-bit");
            if (channels < 1 || channels > 8 || rate <= 0 || rate > 384000) return fail("bad format values");
            haveFmt = true;
        } else if (id == "data") {
            // Without a format, channels would still be 0 and the remainder below would divide by
            // it.
            if (!haveFmt) return fail("data before fmt");
            if (size % (2u * static_cast<uint32_t>(channels)) != 0) return fail("partial sample frame");
            out->channels = channels;
            out->sampleRate = rate;
            out->samples.resize(size / 2);
            for (size_t i = 0; i < out->samples.size(); ++i)
                out->samples[i] = static_cast<int16_t>(Get16(&bytes[pos + 2 * i])) / 32768.0f;
            return true;
        }
        // Chunks start at even offsets: a chunk of 5 bytes is followed by one padding byte, so 6
        // are skipped.
        pos += size + (size & 1u);
    }
    return fail("no data chunk");
}

bool ReadWav16(const std::string& path, WavData* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    in.seekg(0, std::ios::end);
    const auto size = static_cast<long long>(in.tellg());
    if (size < 0 || static_cast<unsigned long long>(size) > kMaxFileBytes) {
        if (error) *error = "file too large or unreadable: " + path;
        return false;
    }
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // A short read sets the fail state, so a partly read file never reaches the parser.
    if (!in) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    return ParseWav16(bytes, out, error);
}

}  // namespace sfx
