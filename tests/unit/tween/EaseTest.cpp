/*
 * Checks easing curves as plain functions of a time from 0 to 1. The parameterized tests run over
 * every kind and check what all curves share: exact ends, clamped input and no jumps. The others
 * compare single values, the symmetry between related curves, the overshoot of some of them, and
 * the default and names. Nothing here needs a running engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

using engine::Ease;

namespace {

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// each kind needs a proper name of its own.
std::string NameOf(const testing::TestParamInfo<int>& info) {
    return std::string(Ease::Name(static_cast<Ease::Kind>(info.param)));
}

// The parameter is an int because testing::Range counts with it; ease() turns it back into a kind.
class EveryEase : public testing::TestWithParam<int> {
protected:
    Ease ease() const { return static_cast<Ease::Kind>(GetParam()); }
};

TEST_P(EveryEase, EndPointsAreExactAndInputIsClamped) {
    EXPECT_EQ(Ease::Evaluate(ease(), 0.0f), 0.0f);
    EXPECT_EQ(Ease::Evaluate(ease(), 1.0f), 1.0f);
    EXPECT_EQ(Ease::Evaluate(ease(), -0.5f), 0.0f);
    EXPECT_EQ(Ease::Evaluate(ease(), 3.0f), 1.0f);
    // NaN compares false with everything, so a clamp made of comparisons alone can let it through;
    // it has to give the start value.
    EXPECT_EQ(Ease::Evaluate(ease(), std::nanf("")), 0.0f);
}

// Pinning the end points must not hide a jump: the curve itself has to arrive there.
TEST_P(EveryEase, CurveIsContinuousIntoItsEndPoints) {
    // The tolerance leaves room for the steepest start: out-circ at 0.0001 is already sqrt(1 -
    // 0.9999^2), about 0.014.
    EXPECT_NEAR(Ease::Evaluate(ease(), 1e-4f), 0.0f, 0.02f);
    EXPECT_NEAR(Ease::Evaluate(ease(), 1.0f - 1e-4f), 1.0f, 0.02f);  // circ curves are steep there
    float prev = 0;
    for (int i = 1; i <= 1000; ++i) {
        float v = Ease::Evaluate(ease(), i / 1000.0f);
        // The steepest step of a smooth curve here is the first one of out-circ, about 0.045 for
        // 0.001 of time, so 0.1 is passed only by a real jump.
        ASSERT_LT(std::fabs(v - prev), 0.1f) << "jump at t=" << i / 1000.0f;
        prev = v;
    }
}

// Range leaves out its end, so Count itself is not run, and a kind added before it is covered
// without a change here.
INSTANTIATE_TEST_SUITE_P(Ease, EveryEase, testing::Range(0, static_cast<int>(Ease::Count)), NameOf);

// The values follow from the formulas: in-cubic is 0.5^3 = 0.125 and out-cubic 1 - 0.125.
// In-out-cubic at 0.25 is 4 * 0.25^3 = 0.0625, and out-expo at 0.5 is 1 - 2^-5 = 0.96875.
TEST(Ease, KnownMidValues) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.5f, 0.5f},       {Ease::Linear, 0.2f, 0.2f},
        {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},   {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::OutExpo, 0.5f, 0.96875f},  {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Ease::Evaluate(c.ease, c.t), c.expected, 1e-5f) << Ease::Name(c.ease) << " at " << c.t;
}

TEST(Ease, InOutCurvesPassThroughTheMiddleSymmetrically) {
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                   Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce}) {
        EXPECT_NEAR(Ease::Evaluate(e, 0.5f), 0.5f, 1e-5f) << Ease::Name(e);
        // Times below the middle are enough, since each is compared with its partner above it,
        // such as 0.3 with 0.7.
        for (float t : {0.1f, 0.3f, 0.45f})
            EXPECT_NEAR(Ease::Evaluate(e, t), 1.0f - Ease::Evaluate(e, 1.0f - t), 1e-5f) << Ease::Name(e) << " at " << t;
    }
}

// Each in curve mirrors its out curve: in(t) = 1 - out(1 - t).
TEST(Ease, InCurvesMirrorTheirOutCurves) {
    std::pair<Ease, Ease> pairs[] = {
        {Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},       {Ease::InCubic, Ease::OutCubic},
        {Ease::InQuart, Ease::OutQuart}, {Ease::InQuint, Ease::OutQuint},     {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},   {Ease::InBack, Ease::OutBack},       {Ease::InElastic, Ease::OutElastic},
        {Ease::InBounce, Ease::OutBounce},
    };
    for (auto [in, out] : pairs)
        for (float t : {0.1f, 0.25f, 0.5f, 0.8f})
            EXPECT_NEAR(Ease::Evaluate(in, t), 1.0f - Ease::Evaluate(out, 1.0f - t), 1e-5f) << Ease::Name(in) << " at " << t;
}

TEST(Ease, BackAndElasticCurvesOvershoot) {
    auto extreme = [](Ease e, bool max) {
        // Starts far outside the range of any curve, so the first sample always replaces it.
        float best = max ? -1e9f : 1e9f;
        for (int i = 0; i <= 1000; ++i) {
            float v = Ease::Evaluate(e, i / 1000.0f);
            best = max ? std::max(best, v) : std::min(best, v);
        }
        return best;
    };
    EXPECT_NEAR(extreme(Ease::OutBack, true), 1.1f, 0.01f);  // about 10 % beyond the end
    EXPECT_NEAR(extreme(Ease::InBack, false), -0.1f, 0.01f);
    EXPECT_GT(extreme(Ease::OutElastic, true), 1.2f);
    EXPECT_LT(extreme(Ease::InElastic, false), -0.2f);
    // The counterpart to the others: a bounce falls back from the end but never goes past it.
    EXPECT_LE(extreme(Ease::OutBounce, true), 1.0f);
}

TEST(Ease, DefaultIsOutExpo) {
    EXPECT_EQ(Ease().kind(), Ease::OutExpo);
    EXPECT_EQ(Ease::Name(Ease::OutExpo), "OutExpo");
    // 200 is beyond the last kind, and the lookup answers with a placeholder.
    EXPECT_EQ(Ease::Name(static_cast<Ease::Kind>(200)), "?");
}

}  // namespace
