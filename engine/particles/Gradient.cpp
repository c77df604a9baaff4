/*
 * Turns a time into a colour in two layers. The Gradient constructor drops keys with unusable
 * times and sorts the rest, and Sample depends on that order when Evaluate reads colour keys and
 * alpha keys separately. MinMaxGradient then chooses by its mode what to read: stored colours, one
 * gradient or two, with `lerp` as the random pick. Its factories start from a default object and
 * fill in the fields their mode reads.
 */
#include "engine/particles/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

template <typename Key, typename Get>
auto Sample(const std::vector<Key>& keys, float t, bool fixed, Get get) -> decltype(get(keys.front())) {
    // The negated test also sends a NaN time to the first key. `keys` must not be empty, which
    // Evaluate checks before each call.
    if (keys.size() == 1 || !(t > keys.front().time)) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    // Stops at the first key at or after `t`. Two keys sharing a time make a hard step: the first
    // ends the segment before it, the second starts the one after.
    size_t i = 1;
    while (i < keys.size() && keys[i].time < t) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    // Fixed mode holds the key that ends the interval: with keys at 0.3 and 1, a time of 0.5 gives
    // the key at 1.
    if (fixed) return get(b);
    float span = b.time - a.time;
    // Keys at 0.2 and 0.6 read at 0.3 give s = 0.25, so three quarters of the earlier key. A span
    // too small to divide by takes the later key.
    float s = span > 1e-6f ? (t - a.time) / span : 1.0f;
    return get(a) * (1 - s) + get(b) * s;
}

struct Rgb {
    float r, g, b;
    Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
    Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
};

}  // namespace

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas, Mode mode)
    : mColors(std::move(colors)), mAlphas(std::move(alphas)), mMode(mode) {
    std::erase_if(mColors, [](const ColorKey& k) { return !std::isfinite(k.time); });
    std::erase_if(mAlphas, [](const AlphaKey& k) { return !std::isfinite(k.time) || !std::isfinite(k.alpha); });
    // Stable, so keys with equal times keep the order they were given in, which decides their side
    // of a hard step.
    std::stable_sort(mColors.begin(), mColors.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(mAlphas.begin(), mAlphas.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Gradient Gradient::TwoColor(Color a, Color b) {
    return Gradient({{0, a}, {1, b}}, {{0, a.a}, {1, b.a}});
}

Color Gradient::Evaluate(float time) const {
    bool fixed = mMode == Mode::Fixed;
    Rgb rgb{1, 1, 1};
    if (!mColors.empty())
        rgb = Sample(mColors, time, fixed, [](const ColorKey& k) { return Rgb{k.color.r, k.color.g, k.color.b}; });
    float a = 1;
    if (!mAlphas.empty()) a = Sample(mAlphas, time, fixed, [](const AlphaKey& k) { return k.alpha; });
    return {rgb.r, rgb.g, rgb.b, a};
}

bool Gradient::operator==(const Gradient& o) const {
    if (mMode != o.mMode || mColors.size() != o.mColors.size() || mAlphas.size() != o.mAlphas.size()) return false;
    for (size_t i = 0; i < mColors.size(); ++i)
        if (mColors[i].time != o.mColors[i].time || !(mColors[i].color == o.mColors[i].color)) return false;
    for (size_t i = 0; i < mAlphas.size(); ++i)
        if (mAlphas[i].time != o.mAlphas[i].time || mAlphas[i].alpha != o.mAlphas[i].alpha) return false;
    return true;
}

MinMaxGradient MinMaxGradient::FromGradient(engine::Gradient g) {
    MinMaxGradient m;
    m.mMode = Mode::Gradient;
    // A single gradient lives in the max slot, which Evaluate and gradient() read.
    m.mGradientMax = std::move(g);
    return m;
}

MinMaxGradient MinMaxGradient::TwoColors(engine::Color min, engine::Color max) {
    MinMaxGradient m;
    m.mMode = Mode::TwoColors;
    m.mColorMin = min;
    m.mColorMax = max;
    return m;
}

MinMaxGradient MinMaxGradient::TwoGradients(engine::Gradient min, engine::Gradient max) {
    MinMaxGradient m;
    m.mMode = Mode::TwoGradients;
    m.mGradientMin = std::move(min);
    m.mGradientMax = std::move(max);
    return m;
}

MinMaxGradient MinMaxGradient::RandomColor(engine::Gradient g) {
    MinMaxGradient m;
    m.mMode = Mode::RandomColor;
    m.mGradientMax = std::move(g);
    return m;
}

engine::Color MinMaxGradient::Evaluate(float time, float lerp) const {
    switch (mMode) {
        case Mode::Color: return mColorMax;
        case Mode::Gradient: return mGradientMax.Evaluate(time);
        case Mode::TwoColors: return engine::Color::Lerp(mColorMin, mColorMax, lerp);
        case Mode::TwoGradients:
            return engine::Color::Lerp(mGradientMin.Evaluate(time), mGradientMax.Evaluate(time), lerp);
        // `lerp` stands in for the time here, so the particle's age has no effect on the pick.
        case Mode::RandomColor: return mGradientMax.Evaluate(lerp);
    }
    return mColorMax;
}

}  // namespace engine
