/*
 * Checks how curves, min-max curves and gradients turn a time, and for the min-max kinds a second
 * number that picks between two ends, into a value. Most tests build an object from literal keys
 * or constants and compare Evaluate with results worked out by hand. The same keys appear again
 * inside MinMaxCurve and MinMaxGradient, so a fault in plain key interpolation shows up in those
 * tests too. No test shares state with another, and none needs a running frame loop.
 */
#include <gtest/gtest.h>

#include "engine/particles/AnimationCurve.h"
#include "engine/particles/Gradient.h"
#include "engine/particles/MinMaxCurve.h"

using namespace engine;

TEST(AnimationCurveTest, LinearJoinsKeysAndHoldsTheEnds) {
    AnimationCurve c({{0.5f, 2}, {0, 0}, {1, 1}});  // keys given out of order
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys()[1].time, 0.5f);
    // Times before the first key or after the last hold the end value, so -1 gives 0 and 3 gives
    // 1. Between keys the value is linear: 0.25 is halfway from 0 to 2, giving 1, and 0.75 is
    // halfway from 2 to 1, giving 1.5.
    struct Case {
        float t, v;
    } cases[] = {{-1, 0}, {0, 0}, {0.25f, 1}, {0.5f, 2}, {0.75f, 1.5f}, {1, 1}, {3, 1}};
    for (auto [t, v] : cases) EXPECT_FLOAT_EQ(c.Evaluate(t), v) << "t=" << t;
    // A curve with no keys evaluates to 0, and one with a single key gives that key's value even
    // away from its time.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve({{0.4f, 7}}).Evaluate(0.9f), 7.0f);
}

TEST(AnimationCurveTest, SmoothPassesThroughKeysWithoutOvershootingFlatEnds) {
    AnimationCurve c = AnimationCurve::Smooth({{0, 0}, {0.5f, 1}, {1, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 0);
    // Eased, not straight: early in the rise the value stays below the straight line's 0.25.
    EXPECT_LT(c.Evaluate(0.125f), 0.25f);
    EXPECT_GT(c.Evaluate(0.125f), 0.0f);
    // Sampling 21 points across the curve catches an overshoot between keys that the checks at the
    // keys would miss.
    for (int i = 0; i <= 20; ++i) {
        float v = c.Evaluate(i / 20.0f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    // Explicit tangents are honoured: slope 2 at the start of a 0..1 rise bends the curve upwards.
    AnimationCurve steep({{0, 0, 0, 2}, {1, 1, 0, 0}}, AnimationCurve::Interpolation::Smooth);
    // With the cubic Hermite form the end value contributes 0.156 at 0.25 and the start slope 2 ×
    // 0.141, together about 0.44. Ignoring the slope would leave 0.156, well below the limit.
    EXPECT_GT(steep.Evaluate(0.25f), 0.4f);
}

TEST(MinMaxCurveTest, EvaluatesEachMode) {
    AnimationCurve up = AnimationCurve::Linear(0, 0, 1, 1);
    AnimationCurve down = AnimationCurve::Linear(0, 1, 1, 0);
    // The pick blends from the minimum at 0 to the maximum at 1: 2 to 6 at 0.25 is 3. For two
    // curves the blend is then multiplied: at time 0.25 they give 0.25 and 0.75, the middle is
    // 0.5, and times 2 that is 1.
    struct Case {
        const char* what;
        MinMaxCurve curve;
        float time, lerp, expected;
    } cases[] = {
        {"constant ignores time and pick", MinMaxCurve(0.7f), 0.9f, 0.1f, 0.7f},
        {"two constants at the minimum", MinMaxCurve::TwoConstants(2, 6), 0.5f, 0.0f, 2},
        {"two constants between", MinMaxCurve::TwoConstants(2, 6), 0.5f, 0.25f, 3},
        {"two constants at the maximum", MinMaxCurve::TwoConstants(2, 6), 0.0f, 1.0f, 6},
        {"curve times multiplier", MinMaxCurve::FromCurve(up, 3), 0.5f, 0.9f, 1.5f},
        {"two curves between", MinMaxCurve::TwoCurves(up, down, 2), 0.25f, 0.5f, 1.0f},
        {"two curves at the minimum", MinMaxCurve::TwoCurves(up, down, 2), 0.25f, 0.0f, 0.5f},
    };
    for (auto& c : cases) EXPECT_FLOAT_EQ(c.curve.Evaluate(c.time, c.lerp), c.expected) << c.what;
    EXPECT_FLOAT_EQ(MinMaxCurve::TwoCurves(up, down, 2).MaxValue(), 2);
    // The ends are given in reverse here, so MaxValue has to compare both rather than return the
    // second.
    EXPECT_FLOAT_EQ(MinMaxCurve::TwoConstants(5, 1).MaxValue(), 5);
}

// Scaling an effect: a constant is multiplied, a curve or two curves multiply their multiplier (keys
// untouched), two constants multiply both ends.
TEST(MinMaxCurveTest, ScaleMultipliesWhatTheModeUses) {
    AnimationCurve up = AnimationCurve::Linear(0, 0.5f, 1, 1);
    MinMaxCurve constant(0.3f);
    constant.Scale(2);
    EXPECT_EQ(constant.mode(), MinMaxCurve::Mode::Constant);
    EXPECT_FLOAT_EQ(constant.constant(), 0.6f);

    MinMaxCurve curve = MinMaxCurve::FromCurve(up, 1.5f);
    curve.Scale(2);
    EXPECT_FLOAT_EQ(curve.curveMultiplier(), 3.0f);
    EXPECT_EQ(curve.curve(), up);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 3.0f);

    MinMaxCurve two = MinMaxCurve::TwoConstants(0.2f, 0.4f);
    two.Scale(2);
    EXPECT_FLOAT_EQ(two.constantMin(), 0.4f);
    EXPECT_FLOAT_EQ(two.constantMax(), 0.8f);

    MinMaxCurve curves = MinMaxCurve::TwoCurves(up, up, 0.5f);
    curves.Scale(2);
    EXPECT_FLOAT_EQ(curves.curveMultiplier(), 1.0f);
    EXPECT_EQ(curves.curveMin(), up);
    EXPECT_EQ(curves.curveMax(), up);
}

TEST(GradientTest, BlendsColourAndAlphaKeysSeparately) {
    Gradient g({{0, Color(1, 0, 0)}, {1, Color(0, 0, 1)}}, {{0, 1}, {0.5f, 1}, {1, 0}});
    Color mid = g.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 1.0f);
    EXPECT_FLOAT_EQ(g.Evaluate(0.75f).a, 0.5f);
    EXPECT_EQ(g.Evaluate(2), Color(0, 0, 1, 0));
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
    // In Fixed mode there is no blending: a time between two keys takes the colour of the later
    // one, so 0.2 is already green. With no alpha keys the result is opaque.
    Gradient fixed({{0, Color(1, 0, 0)}, {0.5f, Color(0, 1, 0)}}, {}, Gradient::Mode::Fixed);
    EXPECT_EQ(fixed.Evaluate(0.2f), Color(0, 1, 0, 1));

    MinMaxGradient two = MinMaxGradient::TwoColors(Color(0, 0, 0, 0), Color(1, 1, 1, 1));
    EXPECT_EQ(two.Evaluate(0.9f, 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
    MinMaxGradient random = MinMaxGradient::RandomColor(Gradient::TwoColor(Color(1, 0, 0), Color(0, 1, 0)));
    EXPECT_EQ(random.Evaluate(0.0f, 1.0f), Color(0, 1, 0, 1));  // the pick, not the time, chooses
}
