// Levels, format and loop seams of the synthesised sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tools/sfxgen/Loudness.h"
#include "tools/sfxgen/WavFile.h"

namespace {

const std::string kRes = OV_RESOURCE_DIR;

// Blank lines are dropped. A file that cannot be opened gives an empty list, which shows up later
// as missing names or too few music loops.
std::vector<std::string> ReadLines(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) lines.push_back(l);
    return lines;
}

// A failed read is recorded but does not end the test, so callers still receive a WavData and must
// check it before indexing samples.
sfx::WavData Load(const std::string& path) {
    sfx::WavData w;
    std::string err;
    EXPECT_TRUE(sfx::ReadWav16(kRes + "/" + path + ".wav", &w, &err)) << path << ": " << err;
    return w;
}

// Every name the sound manager is asked for during play, plus the interface and curtain sounds.
const std::vector<std::string> kEffectNames = {
    "ShootNormal", "ShootLaser", "UseLaserItem", "BallHit1", "BallHit2", "BallHit3", "BallHit4", "BallHit5",
    "BallHit6", "BallHit7", "IcyBomb", "IceBreak", "Combo", "Compliment1", "Compliment2", "Compliment3",
    "CenterBreak", "Win", "Lose", "UseSpinItem", "SplitBall", "FishInCenter", "StarDing1", "StarDing2",
    "StarDing3", "Si", "GetItem", "ButtonClick", "UIClick", "CurtainClose", "CurtainOpen"};

// Strongest partial at the start of a sound (Hz): a Hann-windowed spectrum scanned in 2 Hz steps.
double DominantFrequency(const std::vector<float>& s, int rate) {
    // Skips the first 5 ms, then analyses 80 ms; at 44100 Hz that is 220 samples skipped and about
    // 3528 used.
    const size_t from = static_cast<size_t>(0.005 * rate), len = static_cast<size_t>(0.08 * rate);
    // A sound too short for the window yields 0, which fails the rising pitch check even for the
    // first of a series, as 0 is not greater than 0.
    if (s.size() < from + len) return 0;
    double best = -1, bestF = 0;
    // Each frequency is correlated directly instead of using a Fourier transform, whose bins for
    // an 80 ms window would be 12.5 Hz apart. A partial outside 150 to 2500 Hz cannot be found.
    for (double f = 150; f <= 2500; f += 2) {
        double re = 0, im = 0;
        const double w = 2 * M_PI * f / rate;
        for (size_t i = 0; i < len; ++i) {
            // Fades the window to zero at both ends, so that cutting the sound there does not
            // smear energy across neighbouring frequencies.
            const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * i / (len - 1));
            re += s[from + i] * hann * std::cos(w * i);
            im += s[from + i] * hann * std::sin(w * i);
        }
        // The squared magnitude is enough for a comparison. Since best starts at -1, pure silence
        // returns the lowest frequency, 150, rather than 0.
        const double mag = re * re + im * im;
        if (mag > best) {
            best = mag;
            bestF = f;
        }
    }
    return bestF;
}

TEST(SoundContent, EveryEffectIsPackagedAsMono16BitAtConsistentLoudness) {
    const auto manifest = ReadLines(kRes + "/sounds-manifest.txt");
    const std::set<std::string> listed(manifest.begin(), manifest.end());
    for (const auto& name : kEffectNames) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(listed.count("Sfx/" + name)) << "missing from the manifest";
        const sfx::WavData w = Load("Sfx/" + name);
        EXPECT_EQ(w.sampleRate, 44100);
        EXPECT_EQ(w.channels, 1);
        // Guards front() and back() below, which are undefined on an empty sound. Being an ASSERT,
        // it ends the whole test and not just this name.
        ASSERT_GT(w.Frames(), 0u);
        EXPECT_LT(sfx::ToDb(sfx::Peak(w.samples)), -1.0);
        // The accepted band is only 6 dB wide, which keeps any effect from standing out against
        // the others.
        const double loud = sfx::ToDb(sfx::ActiveRms(w.samples));
        EXPECT_GT(loud, -17.0);
        EXPECT_LT(loud, -11.0);
        // No click at the ends.
        EXPECT_LT(std::fabs(w.samples.front()), 0.01f);
        EXPECT_LT(std::fabs(w.samples.back()), 0.01f);
    }
}

TEST(SoundContent, NumberedSeriesRiseInPitch) {
    for (const auto& [prefix, count] : std::vector<std::pair<std::string, int>>{{"BallHit", 7}, {"StarDing", 3}}) {
        double prev = 0;
        for (int i = 1; i <= count; ++i) {
            const auto w = Load("Sfx/" + prefix + std::to_string(i));
            const double f = DominantFrequency(w.samples, w.sampleRate);
            // Each sound must be more than 2% higher than the one before: after 500 Hz, above 510.
            // From 150 Hz up, 2% is at least 3 Hz, so a single 2 Hz scan step cannot pass as a
            // rise.
            EXPECT_GT(f, prev * 1.02) << prefix << i;
            prev = f;
        }
    }
}

TEST(SoundContent, ComplimentsGrowWithTheirGrade) {
    double prevLength = 0;
    for (int i = 1; i <= 3; ++i) {
        const auto w = Load("Sfx/Compliment" + std::to_string(i));
        // Frames counts one sample per channel, so the length in seconds does not depend on the
        // channel count.
        const double seconds = static_cast<double>(w.Frames()) / w.sampleRate;
        EXPECT_GT(seconds, prevLength) << "Compliment" << i;
        prevLength = seconds;
    }
}

TEST(SoundContent, MusicLoopsAreQuieterThanEffectsAndJoinSeamlessly) {
    const auto manifest = ReadLines(kRes + "/sounds-manifest.txt");
    int menu = 0, game = 0;
    // 0 dB is only a starting value for the minimum; effects within the loudness band tested above
    // all lie below it.
    double quietestEffect = 0;
    for (const auto& name : kEffectNames)
        quietestEffect = std::min(quietestEffect, sfx::ToDb(sfx::ActiveRms(Load("Sfx/" + name).samples)));
    for (const auto& path : manifest) {
        if (path.rfind("Music/", 0) != 0) continue;
        SCOPED_TRACE(path);
        menu += path.rfind("Music/Menu_", 0) == 0;
        game += path.rfind("Music/Game_", 0) == 0;
        const sfx::WavData w = Load(path);
        ASSERT_GE(w.channels, 1);
        EXPECT_EQ(w.sampleRate, 44100);
        const double seconds = static_cast<double>(w.Frames()) / w.sampleRate;
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 90.0);
        EXPECT_LT(sfx::ToDb(sfx::Peak(w.samples)), -1.0);
        const double rms = sfx::ToDb(sfx::Rms(w.samples));
        // With the quietest effect at -16 dB, for example, a loop would have to lie between -30
        // and -19 dB.
        EXPECT_LT(rms, quietestEffect - 3.0);
        EXPECT_GT(rms, -30.0);

        // Seam: the step from the last frame to the first is no bigger than the steps the music
        // makes anyway, and neither end fades out.
        const size_t ch = static_cast<size_t>(w.channels), frames = w.Frames();
        std::vector<float> steps;
        // Samples are interleaved, so each is compared with the one a whole frame earlier, keeping
        // the channels apart.
        for (size_t i = 1; i < frames; ++i)
            for (size_t c = 0; c < ch; ++c) steps.push_back(std::fabs(w.samples[i * ch + c] - w.samples[(i - 1) * ch + c]));
        // Finds the 99.9th percentile without a full sort. Thirty seconds of mono give 1322999
        // steps and index 1321676, so 1322 entries lie beyond it. Using the maximum instead would
        // let one sharp drum hit excuse an audible jump at the seam.
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
        const float typical = steps[steps.size() * 999 / 1000];
        for (size_t c = 0; c < ch; ++c)
            EXPECT_LE(std::fabs(w.samples[c] - w.samples[(frames - 1) * ch + c]), typical) << "channel " << c;
        // Half a second in samples, 22050 * 2 = 44100 for stereo. The cast comes before
        // multiplying by the channels so that the cut always falls between whole frames.
        const size_t edge = static_cast<size_t>(0.5 * w.sampleRate) * ch;
        const std::vector<float> head(w.samples.begin(), w.samples.begin() + static_cast<long>(edge));
        const std::vector<float> tail(w.samples.end() - static_cast<long>(edge), w.samples.end());
        EXPECT_LT(std::fabs(sfx::ToDb(sfx::Rms(head)) - sfx::ToDb(sfx::Rms(tail))), 6.0);
        // Together with the 6 dB limit above, this also keeps the tail within 18 dB of the whole
        // loop, so matching fades at both ends are caught.
        EXPECT_GT(sfx::ToDb(sfx::Rms(head)), rms - 12.0);
    }
    EXPECT_GE(menu, 2);
    EXPECT_GE(game, 2);
}

TEST(SoundContent, ReaderRefusesMalformedFiles) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Builds a header that can lie about its data size or bit depth. The size field after RIFF
    // stays 0, and the well-formed case below is accepted with it. Only the low byte of bits is
    // written.
    auto header = [](uint32_t dataSize, uint16_t bits) {
        std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                  1, 0, 1, 0, 0x44, 0xac, 0, 0, 0x88, 0x58, 1, 0, 2, 0, static_cast<uint8_t>(bits), 0,
                                  'd', 'a', 't', 'a'};
        // The size goes out lowest byte first: 1000000 becomes 0x40, 0x42, 0x0f, 0x00.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((dataSize >> (8 * i)) & 0xff));
        return b;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"not RIFF", {'J', 'U', 'N', 'K', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"data chunk longer than the file", header(1000000, 16)},
        {"8-bit samples", header(0, 8)},
    };
    for (const auto& c : cases) {
        sfx::WavData w;
        std::string err;
        EXPECT_FALSE(sfx::ParseWav16(c.bytes, &w, &err)) << c.what;
        // A refusal must also explain itself, so an empty message counts as a failure.
        EXPECT_FALSE(err.empty()) << c.what;
    }
    auto ok = header(4, 16);
    // Four bytes, as the header promises, holding two little-endian samples: 0x4000 is 16384, and
    // 16384 / 32768 = 0.5; 0xc000 is -16384, giving -0.5. This shows that the refusals above are
    // not caused by the header builder itself.
    ok.insert(ok.end(), {0x00, 0x40, 0x00, 0xc0});
    sfx::WavData w;
    std::string err;
    ASSERT_TRUE(sfx::ParseWav16(ok, &w, &err)) << err;
    ASSERT_EQ(w.samples.size(), 2u);
    EXPECT_FLOAT_EQ(w.samples[0], 0.5f);
    EXPECT_FLOAT_EQ(w.samples[1], -0.5f);
}

}  // namespace
