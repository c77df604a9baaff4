#pragma once
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

// The one seeded source of random numbers, so that a seeded run repeats exactly.
class Random {
public:
    static void Seed(uint64_t seed) { Engine().seed(seed); }
    // [min, max): the top is excluded; an empty range gives min.
    static int Range(int min, int max);
    // [min, max]: both ends included.
    static float Range(float min, float max);
    static float Value() { return Range(0.0f, 1.0f); }
    static Vec2 InsideUnitCircle();
    static std::mt19937_64& Engine();
};

}  // namespace engine
