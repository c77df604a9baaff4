#pragma once
// Level measurements in dB relative to full scale, shared by the generator and its checks.
#include <vector>

namespace sfx {

double ToDb(double linear);
double Peak(const std::vector<float>& samples);
// RMS over every sample (all channels).
double Rms(const std::vector<float>& samples);
// RMS over the span from the first to the last sample that rises above -40 dB of the peak:
// leading and trailing silence do not count.
double ActiveRms(const std::vector<float>& samples);

}  // namespace sfx
