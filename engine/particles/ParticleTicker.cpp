/*
 * Keeps raw pointers to the registered systems and texts in one shared state and steps them from a
 * single frame hook, systems first and then texts. Adding either kind installs the hook. Shutdown
 * drops the hooks but leaves both lists as they are, so an entry leaves only through Remove.
 */
#include "engine/particles/ParticleTicker.h"

#include <algorithm>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleText.h"

namespace engine {
namespace {

struct TickerState {
    std::vector<ParticleSystem*> systems;
    std::vector<ParticleText*> texts;
    int frameHook = 0;
    int shutdownHook = 0;
    bool seeded = false;
    std::mt19937_64 seeds;
};

TickerState& S() {
    static TickerState s;
    return s;
}

}  // namespace

void ParticleTicker::Install() {
    auto& s = S();
    // A non-zero hook id doubles as the installed flag; shutdown zeroes it, so a later Add
    // installs both hooks again.
    if (s.frameHook) return;
    s.frameHook = Engine::AddHook(Engine::Phase::Tweens, kHookOrder, [] {
        ParticleSystem::StepAll(Time::DeltaTime(), Time::UnscaledDeltaTime());
        ParticleText::StepAll(Time::DeltaTime());
    });
    s.shutdownHook = Engine::AddHook(Engine::Phase::Shutdown, 0, [] {
        auto& st = S();
        Engine::RemoveHook(st.frameHook);
        Engine::RemoveHook(st.shutdownHook);
        st.frameHook = st.shutdownHook = 0;
        // Makes the next NextSeed restart the sequence from the configured seed.
        st.seeded = false;
    });
}

void ParticleTicker::Add(ParticleSystem* system) {
    Install();
    auto& v = S().systems;
    if (std::find(v.begin(), v.end(), system) == v.end()) v.push_back(system);
}

void ParticleTicker::Remove(ParticleSystem* system) { std::erase(S().systems, system); }

void ParticleTicker::Add(ParticleText* text) {
    Install();
    auto& v = S().texts;
    if (std::find(v.begin(), v.end(), text) == v.end()) v.push_back(text);
}

void ParticleTicker::Remove(ParticleText* text) { std::erase(S().texts, text); }

const std::vector<ParticleSystem*>& ParticleTicker::Systems() { return S().systems; }
const std::vector<ParticleText*>& ParticleTicker::Texts() { return S().texts; }

uint32_t ParticleTicker::NextSeed() {
    auto& s = S();
    if (!s.seeded) {
        s.seeds.seed(Engine::Config().seed ^ 0x9E3779B97F4A7C15ull);
        s.seeded = true;
    }
    uint32_t v = static_cast<uint32_t>(s.seeds() >> 32);
    // The upper 32 bits of a draw can be 0; that becomes 1, so callers never receive 0.
    return v ? v : 1u;
}

}  // namespace engine
