/*
 * Supplies the parts that sounds are rendered from, one sample at a time at kRate: pitch and level
 * conversion, single-cycle tables, filter coefficients, a reverb and helpers that work on a mono
 * buffer. Filters and reverb carry history from sample to sample, so one instance serves one
 * continuous signal, fed in order. AddMono mixes notes into the buffer, and FadeEdges scales
 * whatever is there, so it belongs after the last note.
 */
#include "tools/sfxgen/Synth.h"

#include <algorithm>

namespace sfx {

// Note 69 is 440 Hz and 12 notes double the frequency, so 81 gives 880 Hz; fractions detune.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Sums sine harmonics, amps[0] being the fundamental, and scales the cycle to a peak of 1. At
// least one amplitude must be nonzero, because the peak is the divisor.
Wavetable::Wavetable(const std::vector<double>& amps) : mTable(kSize + 1) {
    double peak = 0;
    std::vector<double> t(kSize, 0.0);
    for (int i = 0; i < kSize; ++i) {
        const double ph = static_cast<double>(i) / kSize;
        double v = 0;
        for (size_t h = 0; h < amps.size(); ++h) v += amps[h] * std::sin(kTwoPi * (h + 1) * ph);
        t[i] = v;
        peak = std::max(peak, std::fabs(v));
    }
    for (int i = 0; i < kSize; ++i) mTable[i] = static_cast<float>(t[i] / peak);
    // At reads entry i + 1 with i up to 4095, so the first value is repeated here.
    mTable[kSize] = mTable[0];
}

const Wavetable& Wavetable::SoftSaw() {
    static const Wavetable w([] {
        std::vector<double> a;
        for (int h = 1; h <= 14; ++h) a.push_back(1.0 / h * std::exp(-0.12 * h));
        return a;
    }());
    return w;
}

const Wavetable& Wavetable::Hollow() {
    static const Wavetable w([] {
        std::vector<double> a(9, 0.0);
        // Even harmonics stay 0; harmonic 3 gets 1 / (9 * 0.6 + 0.4), about 0.17.
        for (int h = 1; h <= 9; h += 2) a[static_cast<size_t>(h - 1)] = 1.0 / (h * h * 0.6 + 0.4);
        return a;
    }());
    return w;
}

void Biquad::Set(double nb0, double nb1, double nb2, double na0, double na1, double na2) {
    // The sample history is left alone, so a filter can be retuned while it runs.
    b0 = nb0 / na0;
    b1 = nb1 / na0;
    b2 = nb2 / na0;
    a1 = na1 / na0;
    a2 = na2 / na0;
}

void Biquad::Lowpass(double hz, double q) {
    // Keeps the cutoff within 10..19845 Hz, below half the sample rate.
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    const double w = kTwoPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::Highpass(double hz, double q) {
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    const double w = kTwoPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::Bandpass(double hz, double q) {
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    const double w = kTwoPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

// A roomSize of 0..1 gives a feedback of 0.7..0.98; it must stay below 1 for the tail to die away.
// The right side's delays are 23 samples longer, so the two tails differ.
Reverb::Reverb(double roomSize, double damping, double wet)
    : mFeedback(static_cast<float>(0.7 + 0.28 * roomSize)), mDamp(static_cast<float>(damping)),
      mWet(static_cast<float>(wet)) {
    const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491};
    const int aps[] = {556, 441, 341};
    const int spread = 23;
    for (int c : combs) {
        mCombL.push_back(Comb{std::vector<float>(static_cast<size_t>(c), 0.0f)});
        mCombR.push_back(Comb{std::vector<float>(static_cast<size_t>(c + spread), 0.0f)});
    }
    for (int a : aps) {
        mApL.push_back(AllPass{std::vector<float>(static_cast<size_t>(a), 0.0f)});
        mApR.push_back(AllPass{std::vector<float>(static_cast<size_t>(a + spread), 0.0f)});
    }
}

void Reverb::Process(float inL, float inR, float& outL, float& outR) {
    const float input = (inL + inR) * 0.015f;
    auto run = [&](std::vector<Comb>& combs, std::vector<AllPass>& aps) {
        float acc = 0;
        for (auto& c : combs) {
            // The slot at pos holds the oldest sample, so it is read before the new input and the
            // damped feedback overwrite it.
            const float y = c.buf[c.pos];
            c.store = y * (1 - mDamp) + c.store * mDamp;
            c.buf[c.pos] = input + c.store * mFeedback;
            if (++c.pos >= c.buf.size()) c.pos = 0;
            acc += y;
        }
        for (auto& a : aps) {
            const float b = a.buf[a.pos];
            const float y = b - acc;
            a.buf[a.pos] = acc + b * 0.5f;
            if (++a.pos >= a.buf.size()) a.pos = 0;
            acc = y;
        }
        return acc;
    };
    const float l = run(mCombL, mApL), r = run(mCombR, mApR);
    outL = inL + l * mWet;
    outR = inR + r * mWet;
}

void AddMono(std::vector<float>& buf, double start, double duration, const std::function<double(double)>& gen) {
    // A negative start becomes 0. A note at 0.5 s lasting 0.25 s covers samples 22050 to 33074.
    const size_t s0 = static_cast<size_t>(std::max(0.0, start) * kRate);
    const size_t n = static_cast<size_t>(std::max(0.0, duration) * kRate);
    if (buf.size() < s0 + n) buf.resize(s0 + n, 0.0f);
    for (size_t i = 0; i < n; ++i) buf[s0 + i] += static_cast<float>(gen(static_cast<double>(i) / kRate));
}

void FadeEdges(std::vector<float>& buf, double fadeIn, double fadeOut) {
    // Fades are capped at the buffer length; a fade of zero samples skips its loop, so nothing
    // divides by 0.
    const size_t in = std::min(buf.size(), static_cast<size_t>(fadeIn * kRate));
    const size_t out = std::min(buf.size(), static_cast<size_t>(fadeOut * kRate));
    for (size_t i = 0; i < in; ++i) buf[i] *= static_cast<float>(static_cast<double>(i) / in);
    for (size_t i = 0; i < out; ++i) buf[buf.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / out);
}

}  // namespace sfx
