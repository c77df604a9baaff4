/*
 * Checks the WAV decoder against two tables: layouts it must read, with the exact 16-bit samples
 * expected, and broken files it must refuse, with a piece of the error text expected. The files
 * are built in memory with WavBuilder, and the two helpers here supply sample bytes that its
 * 16-bit writer cannot. A last test goes through AudioClip to see that a decoding failure becomes
 * a null clip and a single logged error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "WavBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"

using engine::WavDecoder;

namespace {

// Writes the low `width` bytes of each value, lowest first: 0x123456 with width 3 becomes 56 34
// 12. Higher bytes are dropped.
std::vector<uint8_t> Le(std::initializer_list<uint32_t> values, int width) {
    std::vector<uint8_t> out;
    for (uint32_t v : values)
        for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return out;
}

std::vector<uint8_t> Floats(std::initializer_list<float> values) {
    std::vector<uint8_t> out;
    for (float f : values) {
        uint32_t raw;
        // Copying the bytes gives the float's bit pattern without breaking the aliasing rules;
        // 0.5f is 0x3F000000 and is written as 00 00 00 3F.
        std::memcpy(&raw, &f, sizeof raw);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(raw >> (8 * i)));
    }
    return out;
}

// One readable file and what it must decode to. The samples are interleaved and in 16 bits,
// whatever the width in the file.
struct GoodCase {
    const char* name;
    std::vector<uint8_t> bytes;
    int channels;
    int frequency;
    std::vector<int16_t> samples;
};

}  // namespace

TEST(WavDecoder, ReadsEverySupportedLayout) {
    // Integer samples are brought to 16 bits by their top bits. For 8 bits that is (byte - 128) *
    // 256: 0xFF gives 127 * 256 = 32512 and 0x00 gives -32768. For 24 bits the lowest byte goes:
    // 0x123456 becomes 0x1234, and 0xFFFFFF, which is -1, stays -1, so the sign has to be carried
    // along. For 32 bits the lower half goes: 0x7FFF0000 becomes 32767.
    const std::vector<GoodCase> cases = {
        {"16-bit mono", WavBuilder().Riff().Format(1, 1, 44100, 16).Data16({0, 1000, -1000, 32767}).Bytes(), 1, 44100,
         {0, 1000, -1000, 32767}},
        // Unsigned 8-bit: 0x80 is silence.
        {"8-bit stereo", WavBuilder().Riff().Format(1, 2, 22050, 8).Chunk("data", {0x80, 0xFF, 0x00, 0x81}).Bytes(), 2,
         22050, {0, 32512, -32768, 256}},
        {"24-bit", WavBuilder().Riff().Format(1, 1, 48000, 24).Chunk("data", Le({0x123456, 0xFFFFFF}, 3)).Bytes(), 1, 48000,
         {0x1234, -1}},
        {"32-bit int", WavBuilder().Riff().Format(1, 1, 8000, 32).Chunk("data", Le({0x7FFF0000, 0x80000000}, 4)).Bytes(), 1,
         8000, {32767, -32768}},
        {"float, clipped and NaN", WavBuilder().Riff().Format(3, 1, 44100, 32).Chunk("data", Floats({0.5f, -2.0f, NAN})).Bytes(),
         1, 44100, {16384, -32767, 0}},
        {"extensible PCM", WavBuilder().Riff().Extensible(1, 1, 44100, 16).Data16({7, -7}).Bytes(), 1, 44100, {7, -7}},
        // An odd-sized chunk before the data is padded to an even size.
        {"odd chunk before data",
         WavBuilder().Riff().Format(1, 1, 44100, 16).Chunk("LIST", {1, 2, 3}).Data16({5}).Bytes(), 1, 44100, {5}},
        // A trailing partial frame is dropped: 3 bytes of stereo 8-bit data hold one frame.
        {"partial last frame", WavBuilder().Riff().Format(1, 2, 44100, 8).Chunk("data", {0x80, 0x80, 0x90}).Bytes(), 2, 44100,
         {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto wav = WavDecoder::Decode(c.bytes, error);
        // Stops the test on a refused file, since the checks below read through the optional; the
        // decoder's message is printed with the failure.
        ASSERT_TRUE(wav.has_value()) << error;
        EXPECT_EQ(wav->channels, c.channels);
        EXPECT_EQ(wav->frequency, c.frequency);
        // Exact equality pins down the float rule too. The scale is 32767, so 0.5 gives 16383.5,
        // rounded to 16384; -2.0 is clipped to -1.0 and gives -32767, not -32768; NaN becomes 0.
        EXPECT_EQ(wav->samples, c.samples);
    }
}

TEST(WavDecoder, RefusesBrokenFiles) {
    const std::vector<int16_t> some = {1, 2, 3, 4};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // A fragment of the message, not the whole of it, so wording around it may change.
        const char* error;
    };
    auto good = WavBuilder::Pcm16(1, 44100, 100);
    // The whole file is 244 bytes, 44 of headers and 200 of samples. Without the last 10, the data
    // chunk promises 200 bytes and has 190.
    std::vector<uint8_t> truncatedFile(good.begin(), good.end() - 10);
    // The rows tell similar faults apart. A format chunk that promises 16 bytes and has 4 is
    // truncated, while one that is complete with 8 is too short. The data size 0xFFFFFFF0 guards
    // the bounds check: added to the 44 bytes before it in 32 bits, it would wrap to 28 and seem
    // to fit. Data ahead of the format is refused even though both chunks are there, and a data
    // chunk of size 0 is an error, not an empty clip.
    const std::vector<Case> cases = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"garbage", std::vector<uint8_t>(64, 0xA5), "not a RIFF/WAVE file"},
        {"RIFF but not WAVE", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE file"},
        {"header only", WavBuilder().Riff().Bytes(), "no format chunk"},
        {"no data chunk", WavBuilder().Riff().Format(1, 1, 44100, 16).Bytes(), "no data chunk"},
        {"data before format", WavBuilder().Riff().Data16(some).Format(1, 1, 44100, 16).Bytes(), "before the format"},
        {"cut inside the data", truncatedFile, "truncated data"},
        {"data size beyond the file", WavBuilder().Riff().Format(1, 1, 44100, 16).ShortChunk("data", 0xFFFFFFF0u, {0, 0}).Bytes(),
         "truncated data"},
        {"cut inside the format", WavBuilder().Riff().ShortChunk("fmt ", 16, {1, 0, 1, 0}).Bytes(), "truncated format"},
        {"other chunk beyond the file", WavBuilder().Riff().Format(1, 1, 44100, 16).ShortChunk("LIST", 1000, {1}).Bytes(),
         "truncated chunk"},
        {"format too short", WavBuilder().Riff().Chunk("fmt ", {1, 0, 1, 0, 0x44, 0xAC, 0, 0}).Data16(some).Bytes(), "too short"},
        {"ADPCM", WavBuilder().Riff().Format(2, 1, 44100, 4).Data16(some).Bytes(), "unsupported sample format"},
        {"12-bit", WavBuilder().Riff().Format(1, 1, 44100, 12).Data16(some).Bytes(), "bits per sample"},
        {"16-bit float", WavBuilder().Riff().Format(3, 1, 44100, 16).Data16(some).Bytes(), "bits per sample"},
        {"no channels", WavBuilder().Riff().Format(1, 0, 44100, 16).Data16(some).Bytes(), "channel count"},
        {"nine channels", WavBuilder().Riff().Format(1, 9, 44100, 16).Data16(some).Bytes(), "channel count"},
        {"rate 0", WavBuilder().Riff().Format(1, 1, 0, 16).Data16(some).Bytes(), "sample rate"},
        {"rate huge", WavBuilder().Riff().Format(1, 1, 0xFFFFFFFFu, 16).Data16(some).Bytes(), "sample rate"},
        {"empty data", WavBuilder().Riff().Format(1, 1, 44100, 16).Chunk("data", {}).Bytes(), "no samples"},
        {"extensible, unknown sub-format", WavBuilder().Riff().Extensible(0x55, 1, 44100, 16).Data16(some).Bytes(),
         "unsupported sample format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // A fresh error string for each row keeps one row's message from satisfying the next.
        EXPECT_FALSE(WavDecoder::Decode(c.bytes, error).has_value());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(WavDecoder, ABrokenClipIsOneLoggedError) {
    engine::LogCapture cap;
    std::vector<uint8_t> garbage(100, 0x11);
    EXPECT_EQ(engine::AudioClip::FromWav(garbage, "Noise"), nullptr);
    // The count matters as much as the text: the decoder hands its error back as a string, and the
    // clip turns it into one log entry that carries the clip's name.
    EXPECT_EQ(cap.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "AudioClip:Cannot read Noise"));
}
