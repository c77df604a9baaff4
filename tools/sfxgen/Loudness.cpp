/*
 * Measures peak and RMS of a sample buffer as linear values, which ToDb turns into decibels for a
 * caller.
 */
#include "tools/sfxgen/Loudness.h"

#include <cmath>

namespace sfx {

// The fixed floor keeps silence finite, since log10(0) would be minus infinity.
double ToDb(double linear) { return linear > 0 ? 20.0 * std::log10(linear) : -200.0; }

double Peak(const std::vector<float>& samples) {
    double p = 0;
    for (float s : samples) p = std::max(p, static_cast<double>(std::fabs(s)));
    return p;
}

double Rms(const std::vector<float>& samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double ActiveRms(const std::vector<float>& samples) {
    const double threshold = Peak(samples) * 0.01;
    // first == size() means nothing loud enough was found; an empty or all-zero buffer stays
    // there, because the comparison is strict, and gives 0.
    size_t first = samples.size(), last = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > threshold) {
            if (first == samples.size()) first = i;
            last = i;
        }
    if (first >= samples.size()) return 0;
    double sum = 0;
    for (size_t i = first; i <= last; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(last - first + 1));
}

}  // namespace sfx
