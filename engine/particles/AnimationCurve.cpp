/*
 * Keeps a curve's keys sorted by time and interpolates between them. Keys enter through AddKey,
 * also from the constructor, so Evaluate can count on finite, strictly rising times. Smooth
 * derives the tangents once at the end; keys added later need another AutoTangents call.
 */
#include "engine/particles/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Interpolation mode) : mMode(mode) {
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Smooth(std::vector<Keyframe> keys) {
    AnimationCurve c(std::move(keys), Interpolation::Smooth);
    c.AutoTangents();
    return c;
}

void AnimationCurve::AddKey(Keyframe key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) return;
    if (!std::isfinite(key.inTangent)) key.inTangent = 0;
    if (!std::isfinite(key.outTangent)) key.outTangent = 0;
    auto it = std::lower_bound(mKeys.begin(), mKeys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // lower_bound finds the first key not earlier than the new one, so a key with the same time
    // can only be here.
    if (it != mKeys.end() && it->time == key.time)
        *it = key;
    else
        mKeys.insert(it, key);
}

void AnimationCurve::AutoTangents() {
    const size_t n = mKeys.size();
    for (size_t i = 0; i < n; ++i) {
        const Keyframe& a = mKeys[i == 0 ? 0 : i - 1];
        const Keyframe& b = mKeys[i + 1 < n ? i + 1 : n - 1];
        float dt = b.time - a.time;
        // Slope between the two neighbours: for (0, 0), (1, 5), (2, 4) the middle key gets (4 - 0)
        // / 2 = 2.
        float slope = dt > 1e-6f ? (b.value - a.value) / dt : 0.0f;
        // Flat at the ends, so a curve does not overshoot past its first and last keys.
        if (i == 0 || i + 1 == n) slope = 0;
        mKeys[i].inTangent = mKeys[i].outTangent = slope;
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (mKeys.empty()) return 0.0f;
    // The negated comparison also sends a NaN time to the first value.
    if (mKeys.size() == 1 || !(time > mKeys.front().time)) return mKeys.front().value;
    if (time >= mKeys.back().time) return mKeys.back().value;
    // The time now lies strictly inside the curve, so both `it` and `it - 1` are valid keys.
    auto it = std::upper_bound(mKeys.begin(), mKeys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (time - a.time) / dt;
    if (mMode == Interpolation::Linear) return a.value + (b.value - a.value) * s;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, so dt scales them to the segment. At s = 0.5 the
    // weights are 0.5, 0.125, 0.5 and -0.125.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
