#pragma once
// Small deterministic synthesis kit: oscillators, envelopes, filters, reverb and helpers that
// render notes into mono or stereo buffers.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace sfx {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

double MidiToHz(double note);
double DbToGain(double db);

// Deterministic white noise in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed = 0x12345678u) : mState(seed ? seed : 1u) {}
    float Next() {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return static_cast<float>(static_cast<int32_t>(mState)) * (1.0f / 2147483648.0f);
    }
    double Uniform() { return (Next() + 1.0) * 0.5; }  // 0..1
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int lo, int hiExclusive) {
        const int span = hiExclusive - lo;
        if (span <= 0) return lo;
        return lo + static_cast<int>(Uniform() * span) % span;
    }

private:
    uint32_t mState;
};

// A single-cycle table read with linear interpolation; phase in cycles.
class Wavetable {
public:
    static const Wavetable& SoftSaw();   // 14 harmonics, gently rolled off: warm pads
    static const Wavetable& Hollow();    // odd harmonics: soft square, muted leads
    float At(double phase) const {
        const double p = (phase - std::floor(phase)) * kSize;
        const int i = static_cast<int>(p);
        const double f = p - i;
        return static_cast<float>(mTable[i] + (mTable[i + 1] - mTable[i]) * f);
    }

    static constexpr int kSize = 4096;

private:
    explicit Wavetable(const std::vector<double>& harmonicAmps);
    std::vector<float> mTable;  // kSize + 1 entries, the last repeats the first
};

// Biquad filter (RBJ cookbook forms).
class Biquad {
public:
    void Lowpass(double hz, double q = 0.707);
    void Highpass(double hz, double q = 0.707);
    void Bandpass(double hz, double q = 1.0);
    float Process(float x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }

private:
    void Set(double nb0, double nb1, double nb2, double na0, double na1, double na2);
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

class OnePole {
public:
    void Lowpass(double hz) { mA = std::exp(-kTwoPi * hz / kRate); }
    float Process(float x) {
        mZ = x + (mZ - x) * mA;
        return static_cast<float>(mZ);
    }

private:
    double mA = 0, mZ = 0;
};

// Stereo reverb: parallel combs into series all-passes, with a different spread per side.
class Reverb {
public:
    Reverb(double roomSize, double damping, double wet);
    void Process(float inL, float inR, float& outL, float& outR);

private:
    struct Comb {
        std::vector<float> buf;
        size_t pos = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> buf;
        size_t pos = 0;
    };
    std::vector<Comb> mCombL, mCombR;
    std::vector<AllPass> mApL, mApR;
    float mFeedback, mDamp, mWet;
};

// Adds `count` samples produced by `gen(t)` (t in seconds from the start of the note) to a mono
// buffer at `start` seconds; the buffer grows as needed.
void AddMono(std::vector<float>& buf, double start, double duration, const std::function<double(double)>& gen);

// Smooth fades at both ends of a mono buffer (avoids clicks).
void FadeEdges(std::vector<float>& buf, double fadeIn, double fadeOut);

}  // namespace sfx
