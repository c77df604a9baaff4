#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class ParticleSystem;
class ParticleText;

// Keeps the live particle systems and text particles and steps them once per frame, after the tweens,
// so that they follow objects the tweens moved. The frame hook is installed with the first of them and
// removed when the engine shuts down.
class ParticleTicker {
public:
    static constexpr int kHookOrder = 100;

    static void Add(ParticleSystem* system);
    static void Remove(ParticleSystem* system);
    static void Add(ParticleText* text);
    static void Remove(ParticleText* text);
    static const std::vector<ParticleSystem*>& Systems();
    static const std::vector<ParticleText*>& Texts();

    // Seeds for systems without a fixed one: a sequence of their own, started from the engine's seed,
    // so that a seeded run repeats and effects never shift the game's own random draws.
    static uint32_t NextSeed();

private:
    static void Install();
};

}  // namespace engine
