#pragma once
#include "engine/particles/AnimationCurve.h"

namespace engine {

// A particle setting that is a number, a curve, or a random pick between two numbers or two curves.
// Curves are evaluated at a normalised time (0..1 of a lifetime or of the system's duration) and
// multiplied by `curveMultiplier`; `lerp` (0..1) picks between the minimum and the maximum.
class MinMaxCurve {
public:
    enum class Mode { Constant, Curve, TwoCurves, TwoConstants };

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : mConstant(constant), mConstantMin(constant), mConstantMax(constant) {}
    static MinMaxCurve Constant(float value) { return MinMaxCurve(value); }
    static MinMaxCurve TwoConstants(float min, float max);
    static MinMaxCurve FromCurve(AnimationCurve curve, float multiplier = 1.0f);
    static MinMaxCurve TwoCurves(AnimationCurve min, AnimationCurve max, float multiplier = 1.0f);

    Mode mode() const { return mMode; }
    float constant() const { return mConstant; }
    float constantMin() const { return mConstantMin; }
    float constantMax() const { return mConstantMax; }
    float curveMultiplier() const { return mMultiplier; }
    const AnimationCurve& curve() const { return mCurveMax; }  // the curve of Curve mode
    const AnimationCurve& curveMin() const { return mCurveMin; }
    const AnimationCurve& curveMax() const { return mCurveMax; }

    void SetConstant(float v) { mConstant = v; }
    void SetConstants(float min, float max) { mConstantMin = min, mConstantMax = max; }
    void SetCurveMultiplier(float m) { mMultiplier = m; }

    float Evaluate(float time, float lerp = 0.5f) const;
    // The largest value it can take over 0..1 (bounds, size limits).
    float MaxValue() const;

    // Multiplies what the mode uses: the constant, both constants, or the curve multiplier.
    void Scale(float s);

    bool operator==(const MinMaxCurve&) const = default;

private:
    Mode mMode = Mode::Constant;
    float mConstant = 0;
    float mConstantMin = 0, mConstantMax = 0;
    float mMultiplier = 1;
    AnimationCurve mCurveMin, mCurveMax;
};

}  // namespace engine
