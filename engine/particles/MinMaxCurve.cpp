/*
 * Gives a number for a setting that may be constant, random or driven by curves. The factories set
 * the mode with the fields it uses, and Evaluate, MaxValue and Scale branch on that mode. The
 * multiplier is kept apart from the curves and applied on reading, which lets Scale resize a curve
 * without touching its keys.
 */
#include "engine/particles/MinMaxCurve.h"

#include <algorithm>

namespace engine {

MinMaxCurve MinMaxCurve::TwoConstants(float min, float max) {
    MinMaxCurve c;
    c.mMode = Mode::TwoConstants;
    c.mConstantMin = min;
    c.mConstantMax = max;
    // Makes constant() return the upper bound in this mode.
    c.mConstant = max;
    return c;
}

MinMaxCurve MinMaxCurve::FromCurve(AnimationCurve curve, float multiplier) {
    MinMaxCurve c;
    c.mMode = Mode::Curve;
    c.mCurveMax = std::move(curve);
    c.mMultiplier = multiplier;
    return c;
}

MinMaxCurve MinMaxCurve::TwoCurves(AnimationCurve min, AnimationCurve max, float multiplier) {
    MinMaxCurve c;
    c.mMode = Mode::TwoCurves;
    c.mCurveMin = std::move(min);
    c.mCurveMax = std::move(max);
    c.mMultiplier = multiplier;
    return c;
}

float MinMaxCurve::Evaluate(float time, float lerp) const {
    switch (mMode) {
        case Mode::Constant: return mConstant;
        // With 2 and 6, a lerp of 0.25 gives 3.
        case Mode::TwoConstants: return mConstantMin + (mConstantMax - mConstantMin) * lerp;
        case Mode::Curve: return mCurveMax.Evaluate(time) * mMultiplier;
        case Mode::TwoCurves: {
            float a = mCurveMin.Evaluate(time), b = mCurveMax.Evaluate(time);
            // Blends first, then multiplies: curve values 1 and 3 at lerp 0.5 with a multiplier of
            // 10 give 20.
            return (a + (b - a) * lerp) * mMultiplier;
        }
    }
    return mConstant;
}

float MinMaxCurve::MaxValue() const {
    auto curveMax = [](const AnimationCurve& c) {
        // front() below needs at least one key, so a curve without keys counts as 0.
        if (c.keys().empty()) return 0.0f;
        float m = c.keys().front().value;
        for (const Keyframe& k : c.keys()) m = std::max(m, k.value);
        // Smooth segments may bulge a little between keys: sample them too.
        if (c.interpolation() == AnimationCurve::Interpolation::Smooth)
            for (int i = 0; i <= 32; ++i) m = std::max(m, c.Evaluate(i / 32.0f));
        return m;
    };
    switch (mMode) {
        case Mode::Constant: return mConstant;
        case Mode::TwoConstants: return std::max(mConstantMin, mConstantMax);
        case Mode::Curve: return curveMax(mCurveMax) * mMultiplier;
        case Mode::TwoCurves: return std::max(curveMax(mCurveMin), curveMax(mCurveMax)) * mMultiplier;
    }
    return mConstant;
}

void MinMaxCurve::Scale(float s) {
    switch (mMode) {
        case Mode::Constant: mConstant *= s; break;
        case Mode::TwoConstants:
            mConstantMin *= s;
            mConstantMax *= s;
            break;
        case Mode::Curve:
        case Mode::TwoCurves: mMultiplier *= s; break;
    }
}

}  // namespace engine
