#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Colour over a 0..1 time: colour keys and alpha keys, each blended linearly (or held, in Fixed mode)
// between neighbours. Without keys it is opaque white.
class Gradient {
public:
    enum class Mode { Blend, Fixed };
    struct ColorKey {
        float time;
        Color color;  // alpha ignored
    };
    struct AlphaKey {
        float time;
        float alpha;
    };

    Gradient() = default;
    Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas, Mode mode = Mode::Blend);
    // From `a` to `b`, colour and alpha together.
    static Gradient TwoColor(Color a, Color b);

    Color Evaluate(float time) const;

    const std::vector<ColorKey>& colorKeys() const { return mColors; }
    const std::vector<AlphaKey>& alphaKeys() const { return mAlphas; }
    Mode mode() const { return mMode; }

    bool operator==(const Gradient& o) const;

private:
    std::vector<ColorKey> mColors;
    std::vector<AlphaKey> mAlphas;
    Mode mMode = Mode::Blend;
};

// A colour setting: a colour, a gradient, or a random pick between two colours, two gradients, or
// anywhere on one gradient. `time` is the normalised time the gradients are read at and `lerp` the
// random pick (0..1).
class MinMaxGradient {
public:
    enum class Mode { Color, Gradient, TwoColors, TwoGradients, RandomColor };

    MinMaxGradient() = default;
    MinMaxGradient(engine::Color c) : mColorMax(c), mColorMin(c) {}
    static MinMaxGradient FromGradient(engine::Gradient g);
    static MinMaxGradient TwoColors(engine::Color min, engine::Color max);
    static MinMaxGradient TwoGradients(engine::Gradient min, engine::Gradient max);
    static MinMaxGradient RandomColor(engine::Gradient g);

    Mode mode() const { return mMode; }
    engine::Color color() const { return mColorMax; }
    engine::Color colorMin() const { return mColorMin; }
    engine::Color colorMax() const { return mColorMax; }
    const engine::Gradient& gradient() const { return mGradientMax; }
    const engine::Gradient& gradientMin() const { return mGradientMin; }
    const engine::Gradient& gradientMax() const { return mGradientMax; }

    engine::Color Evaluate(float time, float lerp = 0.5f) const;

private:
    Mode mMode = Mode::Color;
    engine::Color mColorMax = engine::Color::White();
    engine::Color mColorMin = engine::Color::White();
    engine::Gradient mGradientMin, mGradientMax;
};

}  // namespace engine
