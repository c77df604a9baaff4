#pragma once
// Every sound effect of the game, by the name the sound manager looks up.
#include <functional>
#include <string>
#include <vector>

namespace sfx {

struct EffectDef {
    std::string name;
    std::function<std::vector<float>()> render;  // mono, kRate, before loudness matching
};

std::vector<EffectDef> AllEffects();

// Effects are matched to this loudness (active RMS, dBFS) and kept under the peak ceiling.
constexpr double kEffectRmsDb = -14.0;
constexpr double kPeakCeilingDb = -1.5;

// Scales (and if needed gently limits) a buffer to the target active RMS without letting any
// sample exceed the ceiling.
void MatchLoudness(std::vector<float>& samples, double targetRmsDb, bool activeSpan, double ceilingDb);

}  // namespace sfx
