#pragma once
#include <string_view>

namespace engine {

// A named easing curve: maps the linear progress of a tween (0..1) to the eased progress.
// Every curve passes through (0, 0) and (1, 1) exactly; back and elastic curves leave [0, 1] between.
//
//     Tween::Scale(t, to, 0.3f).SetEase(Ease::OutBack);
//     float y = Ease::Evaluate(Ease::InOutCubic, 0.25f);
class Ease {
public:
    enum Kind : unsigned char {
        Linear,
        InSine, OutSine, InOutSine,
        InQuad, OutQuad, InOutQuad,
        InCubic, OutCubic, InOutCubic,
        InQuart, OutQuart, InOutQuart,
        InQuint, OutQuint, InOutQuint,
        InExpo, OutExpo, InOutExpo,
        InCirc, OutCirc, InOutCirc,
        InBack, OutBack, InOutBack,
        InElastic, OutElastic, InOutElastic,
        InBounce, OutBounce, InOutBounce,
        Count
    };

    // The default of every tween.
    static constexpr Kind kDefault = OutExpo;

    constexpr Ease() = default;
    constexpr Ease(Kind kind) : mKind(kind) {}
    constexpr Kind kind() const { return mKind; }
    constexpr operator Kind() const { return mKind; }

    // Eased progress at linear progress `t`; `t` is clamped to [0, 1] and NaN counts as 0.
    static float Evaluate(Ease ease, float t);
    float operator()(float t) const { return Evaluate(*this, t); }

    // "OutExpo" and so on; "?" for a value outside the enumeration.
    static std::string_view Name(Ease ease);

private:
    Kind mKind = kDefault;
};

}  // namespace engine
