/*
 * Turns linear progress into eased progress with plain formulas, worked out in double and narrowed
 * to float at the end. Evaluate settles the end points and NaN first, then passes values strictly
 * between 0 and 1 to Eval, which picks the formula by kind. The name table is indexed by the same
 * kind, so its order has to follow the enumeration.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kBack = 1.70158;              // overshoot of the back curves (about 10 %)
constexpr double kBackInOut = kBack * 1.525;  // the same overshoot when each half is squeezed
// An angular rate: multiplied by 10 * t it completes a turn every 0.3 of the tween.
constexpr double kElasticPeriod = 2 * kPiD / 3;
constexpr double kElasticPeriodInOut = 2 * kPiD / 4.5;

// Four pieces of one parabola that meet at 1, because n equals d * d: the first ends at t = 1 / d
// with n / (d * d) = 1. For t = 0.5 the second piece gives 7.5625 * 0.04545 * 0.04545 + 0.75,
// about 0.766.
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// In, out and in-out forms of the power curve t^p.
double InPow(double t, int p) { return std::pow(t, p); }
double OutPow(double t, int p) { return 1 - std::pow(1 - t, p); }
// The halves meet at 0.5 and mirror each other about that point: with p = 3, t = 0.25 gives 4 *
// 0.0156 = 0.0625 and t = 0.75 gives 1 - 0.125 / 2 = 0.9375.
double InOutPow(double t, int p) {
    return t < 0.5 ? std::pow(2, p - 1) * std::pow(t, p) : 1 - std::pow(-2 * t + 2, p) / 2;
}

double Eval(Ease::Kind kind, double t) {
    switch (kind) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPiD / 2);
        case Ease::OutSine: return std::sin(t * kPiD / 2);
        case Ease::InOutSine: return -(std::cos(kPiD * t) - 1) / 2;
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        case Ease::InExpo: return std::pow(2, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                           : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            double u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            constexpr double c = kBackInOut;
            // u runs from 0 to 1 in the first half and, after the shift by 2, from -1 to 0 in the
            // second; both forms give 0.5 at t = 0.5.
            double u = 2 * t;
            if (t < 0.5) return u * u * ((c + 1) * u - c) / 2;
            u -= 2;
            return (u * u * ((c + 1) * u + c) + 2) / 2;
        }
        case Ease::InElastic:
            // The 10.75 sets the phase so that the sine is -1 at t = 1, which brings the curve to
            // 1 there.
            return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * kElasticPeriod);
        case Ease::OutElastic: return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * kElasticPeriod) + 1;
        case Ease::InOutElastic: {
            double s = std::sin((20 * t - 11.125) * kElasticPeriodInOut);
            return t < 0.5 ? -(std::pow(2, 20 * t - 10) * s) / 2 : std::pow(2, -20 * t + 10) * s / 2 + 1;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::Count: break;
    }
    // Count and values outside the enumeration end up here and ease linearly.
    return t;
}

// Leaving a name out would still compile: the later names would move up one place and the last
// entry would be empty.
constexpr std::array<std::string_view, Ease::Count> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

float Ease::Evaluate(Ease ease, float t) {
    // The exponential and elastic formulas only approach their end points; pin them so a finished
    // tween lands exactly where it was sent.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return static_cast<float>(Eval(ease.kind(), t));
}

std::string_view Ease::Name(Ease ease) {
    // Kind is unsigned, so the upper bound alone keeps the index inside the table.
    return ease.kind() < Count ? kNames[ease.kind()] : std::string_view("?");
}

}  // namespace engine
