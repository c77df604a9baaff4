/*
 * Draws integers, floats and points in a circle from one shared engine with a fixed starting seed,
 * so an extra call shifts the later results.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(20261223);
    return engine;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, because a range such as -2000000000 to 2000000000 overflows int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Engine()() % span));
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // 24 random bits over [0, 2^24] so that both ends can come up.
    uint64_t bits = Engine()() % ((1u << 24) + 1);
    return min + (max - min) * static_cast<float>(bits) / static_cast<float>(1u << 24);
}

Vec2 Random::InsideUnitCircle() {
    float angle = Range(0.0f, 2 * kPi);
    // The root spreads points evenly by area: a quarter of the draws fall within radius 0.5, which
    // holds a quarter of the disc.
    float r = std::sqrt(Value());
    return {std::cos(angle) * r, std::sin(angle) * r};
}

}  // namespace engine
