/*
 * Runs and draws one particle system on the CPU. StepAll walks the registered systems and calls
 * Step, which starts a pending autoplay, ages and moves the live particles, emits new ones through
 * EmitStep and EmitOne, and then runs the stop action if all is over. Play, Stop and Pause work
 * mainly by changing the state, the emitting flag and the clocks that Step reads. Draw and bounds
 * work out size and colour from each particle on demand, with random picks hashed from its seed so
 * that they hold still over its life.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleTextures.h"
#include "engine/particles/ParticleTicker.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr float kMinDuration = 0.01f;
// Longest slice Simulate and prewarm advance by. StepAll passes its delta on undivided.
constexpr float kMaxStep = 1.0f / 30.0f;
constexpr int kMaxEmitPerStep = 5000;  // a teleporting trail emitter must not flood the system

// Salts that give each over-lifetime setting its own per-particle pick.
enum Salt : uint32_t {
    // The numbers feed Hash01, so putting a new salt in the middle changes the picks of the
    // settings after it.
    kSaltLimit = 1,
    kSaltVelX,
    kSaltVelY,
    kSaltOrbital,
    kSaltRadial,
    kSaltRotation,
    kSaltSize,
    kSaltColor,
    kSaltFrame,
    kSaltStartFrame,
};

// Counter-clockwise for positive degrees with y up: (1, 0) turned by 90 becomes (0, 1). z passes
// through.
Vec3 RotateZ(Vec3 v, float degrees) {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

float AngleOf(Vec3 dir) { return std::atan2(dir.y, dir.x) * kRad2Deg; }

float Finite(float v, float fallback = 0.0f) { return std::isfinite(v) ? v : fallback; }

// Whole particles due from an accumulator; anything past the budget counts as one more than it.
int WholeCount(double accumulated, int budget) {
    // The small addition lets a sum that rounding left just short, such as 2.9999999, count as 3.
    // The negated test below also turns NaN into 0.
    double whole = std::floor(accumulated + 1e-6);
    if (!(whole > 0)) return 0;
    // Returning budget + 1 tells the caller that the budget was passed without casting a huge
    // double to int.
    return whole > budget ? budget + 1 : static_cast<int>(whole);
}

}  // namespace

ParticleSystem::ParticleSystem() : mSeed(ParticleTicker::NextSeed()) { mRng = mSeed; }

ParticleSystem::~ParticleSystem() { ParticleTicker::Remove(this); }

void ParticleSystem::OnAttach() {
    Drawable::OnAttach();
    ParticleTicker::Add(this);
    // Only a request: Step does the actual start, so settings changed between attaching and the
    // first step still count.
    mAutoPlayPending = gameObject() && gameObject()->activeInHierarchy();
}

void ParticleSystem::OnHierarchyActiveChanged(bool active) {
    Drawable::OnHierarchyActiveChanged(active);
    if (active) {
        mAutoPlayPending = true;
    } else {
        // Like the engine the game was made for: a hidden system forgets its particles and starts over
        // when shown again.
        mAutoPlayPending = false;
        mParticles.clear();
        mState = State::Stopped;
        mEmitting = false;
        // Disarmed, so that hiding a system does not count as finishing and set off its stop
        // action.
        mStopActionArmed = false;
    }
}

void ParticleSystem::OnBeforeDestroy() {
    Drawable::OnBeforeDestroy();
    ParticleTicker::Remove(this);
}

// Runs `f` on this system alone, or on the systems found from its game object downwards. There is
// no separate call for this one in the second case, so it relies on the search returning it too.
template <typename F>
void ParticleSystem::ForEachInHierarchy(bool withChildren, F&& f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

// ---- control -------------------------------------------------------------------------------------------

void ParticleSystem::Play(bool withChildren) {
    ForEachInHierarchy(withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEachInHierarchy(withChildren, [behavior](ParticleSystem& ps) { ps.StopSelf(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachInHierarchy(withChildren, [](ParticleSystem& ps) {
        // Without this, a system paused before its first step would still be started by the
        // pending autoplay.
        ps.mAutoPlayPending = false;
        if (ps.mState == State::Playing) ps.mState = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInHierarchy(withChildren, [](ParticleSystem& ps) { ps.mParticles.clear(); });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    ForEachInHierarchy(withChildren, [&](ParticleSystem& ps) {
        if (restart) {
            ps.StopSelf(StopBehavior::StopEmittingAndClear);
            ps.PlaySelf();
        } else if (ps.mState == State::Stopped && ps.mParticles.empty()) {
            ps.PlaySelf();
        }
        // Step would otherwise act on a pending autoplay and restart a stopped system whose last
        // particles are being simulated.
        ps.mAutoPlayPending = false;
        // NaN and infinity become 0, and the clamp to an hour bounds the loop at roughly 108000
        // slices.
        float left = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, 3600.0f) : 0.0f;
        while (left > 0) {
            float dt = std::min(left, kMaxStep);
            ps.Step(dt);
            left -= dt;
        }
    });
}

// Starts a new run from Stopped, or resumes from Paused with clocks, particles and random sequence
// as they were. Calling it while playing changes nothing. A new run resets the clocks but keeps
// particles left over from the last one.
void ParticleSystem::PlaySelf() {
    mAutoPlayPending = false;
    if (mState == State::Playing) return;
    if (mState == State::Paused) {
        mState = State::Playing;
        return;
    }
    // Must come before the first RandomValue call below, so that a fixed seed repeats the whole
    // run, start delay included.
    if (main.randomSeed != 0) mRng = main.randomSeed;
    mState = State::Playing;
    mEmitting = true;
    mTime = 0;
    mArcPhase = 0;
    mRateAccumulator = 0;
    mDistanceAccumulator = 0;
    mBurstFired.assign(emission.bursts.size(), 0);
    mDelayLeft = std::max(0.0f, Finite(main.startDelay.Evaluate(0, RandomValue())));
    // The next Step then takes the current place as both ends of the emitter's path, so a system
    // moved while stopped draws no trail across the gap.
    mHaveEmitterPosition = false;
    mStopActionArmed = true;
    if (main.prewarm && main.looping) {
        // Prewarm skips the start delay, as waiting would use up part of the cycle being
        // simulated.
        mDelayLeft = 0;
        float left = std::max(main.duration, kMinDuration);
        while (left > 0) {
            float dt = std::min(left, kMaxStep);
            // Step multiplies by the simulation speed, so dividing here makes each slice cover
            // `dt` of system time: at speed 2, a slice of 0.03 is passed as 0.015. The state is
            // already Playing, so Step does not come back into PlaySelf.
            Step(dt / std::max(main.simulationSpeed, 1e-3f));
            left -= dt;
        }
    }
}

// The state becomes Stopped at once, even with particles left. Step keeps moving those until they
// die, and the stop action, still armed, waits for the last of them.
void ParticleSystem::StopSelf(StopBehavior behavior) {
    mAutoPlayPending = false;
    mEmitting = false;
    mDelayLeft = 0;
    if (behavior == StopBehavior::StopEmittingAndClear) mParticles.clear();
    mState = State::Stopped;
}

bool ParticleSystem::isEmitting() const { return mState == State::Playing && mEmitting; }

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& ps) {
        // A paused system that has not finished emitting counts as alive even with no particles,
        // as does one still waiting out its start delay.
        return !ps.mParticles.empty() || (ps.mState != State::Stopped && ps.mEmitting);
    };
    if (alive(*this)) return true;
    if (!withChildren || !gameObject()) return false;
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (alive(*ps)) return true;
    return false;
}

// ---- particles by hand -----------------------------------------------------------------------------------

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = mParticles;
    return static_cast<int>(out.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int count) {
    // A negative count means all of them. The particle cap applies as well, and entries with no
    // lifetime left are dropped without being replaced by later ones.
    size_t n = count < 0 ? particles.size() : std::min(particles.size(), static_cast<size_t>(count));
    n = std::min(n, static_cast<size_t>(std::clamp(main.maxParticles, 0, MainModule::kParticleLimit)));
    mParticles.clear();
    for (size_t i = 0; i < n; ++i)
        if (particles[i].remainingLifetime > 0) mParticles.push_back(particles[i]);
}

void ParticleSystem::ScaleSize(float s) {
    main.startSize.Scale(s);
    // The on-screen limit grows along with the size. Otherwise particles already at the limit
    // would not look any bigger.
    renderer.maxParticleSize *= s;
    // Live particles carry their own start size, which the change to main.startSize does not
    // reach.
    for (Particle& p : mParticles) p.startSize *= s;
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    // Both ends of the path are set to the present place, since EmitOne places world-space
    // particles between them and the last step's values may be out of date. Step sets them again
    // from its own record, so trails are not disturbed.
    if (main.simulationSpace == ParticleSimulationSpace::World && transform()) {
        mStepEmitterFrom = mStepEmitterTo = transform()->position();
    }
    count = std::min(count, kMaxEmitPerStep);
    // Age 0 and burst index -1: these particles start now and belong to no burst. They are emitted
    // in any state, and Step moves them even when the system is stopped.
    for (int i = 0; i < count; ++i) EmitOne(0, 1, -1, i, count);
}

// ---- random --------------------------------------------------------------------------------------------

float ParticleSystem::RandomValue() {
    // splitmix64: small, fast and the same everywhere.
    uint64_t z = (mRng += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The 24 bits kept fit a float exactly, so the result is at least 0 and stays below 1. With
    // more bits it could round up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// Gives the same number from 0 up to 1 for the same seed and salt, without touching mRng. A
// particle therefore keeps its pick for a setting over its whole life with nothing stored, and
// drawing does not alter the random sequence.
float ParticleSystem::Hash01(uint32_t seed, uint32_t salt) const {
    uint32_t h = seed * 0x9E3779B1u ^ (salt * 0x85EBCA77u);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

// ---- spaces --------------------------------------------------------------------------------------------

float ParticleSystem::SizeScale() const {
    Transform* t = transform();
    if (!t) return 1.0f;
    switch (main.scalingMode) {
        case ParticleScalingMode::Hierarchy: {
            Vec3 s = t->lossyScale();
            return (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
        }
        case ParticleScalingMode::Local: {
            Vec3 s = t->localScale();
            return (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
        }
        case ParticleScalingMode::Shape: return 1.0f;
    }
    return 1.0f;
}

// Local particles are stored relative to the transform and follow it on every read. World
// particles are used as they are.
Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == ParticleSimulationSpace::World || !transform()) return p.position;
    return transform()->TransformPoint(p.position);
}

// The emitter in simulation space, which is the origin for local particles. UpdateParticles uses
// it as the centre for orbital and radial motion.
Vec3 ParticleSystem::EmitterPosition() const {
    if (main.simulationSpace == ParticleSimulationSpace::Local || !transform()) return {};
    return transform()->position();
}

float ParticleSystem::EmitterAngle() const {
    if (!transform()) return 0;
    Vec3 r = transform()->right();
    return AngleOf(r);
}

// Worked out from the start size on every call, so the stored particle does not change and the
// size curve does not build up from step to step. Results that are negative or not finite become
// 0.
float ParticleSystem::CurrentSize(const Particle& p) const {
    float s = p.startSize;
    if (sizeOverLifetime.enabled) s *= sizeOverLifetime.size.Evaluate(p.NormalizedAge(), Hash01(p.randomSeed, kSaltSize));
    return std::isfinite(s) ? std::max(0.0f, s) : 0.0f;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    Color c = p.startColor;
    if (colorOverLifetime.enabled)
        c = c * colorOverLifetime.color.Evaluate(p.NormalizedAge(), Hash01(p.randomSeed, kSaltColor));
    return c;
}

// ---- simulation ----------------------------------------------------------------------------------------

void ParticleSystem::StepAll(float deltaTime, float unscaledDeltaTime) {
    // Copy: a stop action may change the scene while the systems are walked. The copies keep
    // their storage from frame to frame.
    static std::vector<ParticleSystem*> list;
    static std::vector<std::shared_ptr<bool>> alive;
    list.assign(ParticleTicker::Systems().begin(), ParticleTicker::Systems().end());
    alive.clear();
    for (ParticleSystem* ps : list) alive.push_back(ps->AliveFlag());
    for (size_t i = 0; i < list.size(); ++i) {
        // The flag is shared, so it can still be read after its system is gone. It has to be
        // tested before the pointer is used.
        if (!*alive[i]) continue;
        ParticleSystem* ps = list[i];
        GameObject* go = ps->gameObject();
        if (!go || !go->activeInHierarchy()) continue;
        float dt = ps->main.useUnscaledTime ? unscaledDeltaTime : deltaTime;
        ps->Step(dt);
    }
    alive.clear();  // no destroyed system's flag is held on to
}

void ParticleSystem::Step(float dt) {
    // Handled before the pause check and the emitter record, so a system starting here also runs
    // this step. PlaySelf may call Step itself for prewarm, which is why the request is cleared
    // first.
    if (mAutoPlayPending) {
        mAutoPlayPending = false;
        if (main.playOnAwake && mState == State::Stopped) PlaySelf();
    }
    if (mState == State::Paused) return;
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    float sdt = dt * std::max(0.0f, Finite(main.simulationSpeed, 1.0f));

    Vec3 emitterNow = transform() ? transform()->position() : Vec3{};
    // On the first step of a run both ends are the current place, so no distance has been covered.
    // Later steps span the way from the last recorded place to this one.
    mStepEmitterFrom = mHaveEmitterPosition ? mLastEmitterWorld : emitterNow;
    mStepEmitterTo = emitterNow;
    mLastEmitterWorld = emitterNow;
    mHaveEmitterPosition = true;

    // UpdateParticles divides by the step, so zero must not get through. A stopped system still
    // comes in here while it has particles.
    if (sdt > 0 && (mState == State::Playing || !mParticles.empty())) {
        // Moving comes before emitting: EmitOne already advances new particles by their share of
        // the step, and the other order would move them twice.
        UpdateParticles(sdt);
        if (mState == State::Playing) EmitStep(sdt);
        // A run that is not looping ends here, when emission is over and the last particle has
        // died.
        if (mState == State::Playing && !mEmitting && mParticles.empty()) mState = State::Stopped;
    }
    FinishIfDone();
}

void ParticleSystem::FinishIfDone() {
    if (!mStopActionArmed || mState != State::Stopped || !mParticles.empty()) return;
    // Disarmed before acting, so one run sets off its action once even if the action leads back
    // into this system.
    mStopActionArmed = false;
    GameObject* go = gameObject();
    if (!go) return;
    switch (main.stopAction) {
        case ParticleStopAction::None: break;
        case ParticleStopAction::Disable: go->SetActive(false); break;
        case ParticleStopAction::Destroy: Object::Destroy(go); break;
    }
}

void ParticleSystem::UpdateParticles(float dt) {
    if (mParticles.empty()) return;
    Transform* tr = transform();
    const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
    const float dur = std::max(main.duration, kMinDuration);
    // Gravity is read at the system's place in its cycle, not at the particle's age, and mTime
    // still holds the value from before this step's emission.
    const float sysT = Clamp01(mTime / dur);

    // Gravity pulls down the screen; a local-space particle feels it through the transform's turn and scale.
    float sc = std::max(SizeScale(), 1e-4f);
    // The fixed 0.5 takes the middle of a random range, so one step pulls all particles alike: a
    // modifier between 1 and 3 acts as 2, or 19.62 units/s².
    Vec3 gravity{0, -MainModule::kGravity * Finite(main.gravityModifier.Evaluate(sysT, 0.5f)), 0};
    if (local && tr) gravity = tr->InverseTransformDirection(gravity) / sc;

    const Vec3 centre = EmitterPosition();
    for (Particle& p : mParticles) {
        p.remainingLifetime -= dt;
        // Skips the dead ones, which the erase at the end removes.
        if (p.remainingLifetime <= 0) continue;
        const float t = p.NormalizedAge();

        p.velocity += gravity * dt;
        if (limitVelocityOverLifetime.enabled) {
            const auto& lv = limitVelocityOverLifetime;
            // The exponential makes the loss independent of the step length: two half steps slow a
            // particle as much as one whole step.
            if (lv.drag > 0) p.velocity *= std::exp(-lv.drag * dt);
            float limit = std::max(0.0f, lv.limit.Evaluate(t, Hash01(p.randomSeed, kSaltLimit)));
            float speed = p.velocity.Length();
            if (speed > limit && speed > 1e-6f) {
                // The power adapts the dampening to the step. With dampen 0.5, a step of 1/30 s
                // keeps half of the excess and one of 1/15 s a quarter.
                float keep = std::pow(1.0f - Clamp01(lv.dampen), dt * 30.0f);
                float excess = (speed - limit) * keep;
                // Changes the length but not the direction. Speed 10 with limit 4 and keep 0.5
                // leaves an excess of 3, so the velocity is multiplied by 0.7 and the speed
                // becomes 7.
                p.velocity *= (limit + excess) / speed;
            }
        }

        Vec3 moved = p.velocity * dt;
        // Over-lifetime motion is added to the position but not to p.velocity. It therefore does
        // not build up from step to step and is not held back by the speed limit.
        Vec3 animated{};
        if (velocityOverLifetime.enabled) {
            const auto& vol = velocityOverLifetime;
            Vec3 lin{vol.x.Evaluate(t, Hash01(p.randomSeed, kSaltVelX)), vol.y.Evaluate(t, Hash01(p.randomSeed, kSaltVelY)),
                     0};
            // Converts only when the module's space differs from the simulation space: into local
            // units for local particles, out of them for world particles.
            if (tr && vol.space != main.simulationSpace) {
                if (local)
                    lin = tr->InverseTransformDirection(lin) / sc;
                else
                    lin = tr->TransformDirection(lin) * sc;
            }
            Vec3 delta = lin * dt;
            Vec3 rel = p.position - centre;
            rel.z = 0;
            float orbital = vol.orbital.Evaluate(t, Hash01(p.randomSeed, kSaltOrbital));
            // The chord from the old place to the turned one, so the distance from the centre is
            // kept however large the step is.
            if (orbital != 0) delta += RotateZ(rel, orbital * dt) - rel;
            float radial = vol.radial.Evaluate(t, Hash01(p.randomSeed, kSaltRadial));
            // At the centre itself there is no outward direction, so radial speed does nothing
            // there.
            if (radial != 0 && rel.SqrLength() > 1e-10f) delta += rel.Normalized() * (radial * dt);
            moved += delta;
            // Back to a velocity, which stretched drawing and bounds add to the particle's own.
            animated = delta / dt;
        }
        p.position += moved;
        p.animatedVelocity = animated;

        float spin = p.angularVelocity;
        if (rotationOverLifetime.enabled)
            spin += rotationOverLifetime.angularVelocity.Evaluate(t, Hash01(p.randomSeed, kSaltRotation));
        p.rotation += spin * dt;
        // A bad setting or overflow ends the particle here, before it can spoil the bounds or the
        // vertices.
        if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y) || !std::isfinite(p.rotation))
            p.remainingLifetime = 0;
    }
    // erase_if keeps the order of the survivors, which DrawRibbon needs to join them oldest to
    // newest.
    std::erase_if(mParticles, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

// Emits what falls due within this step, each particle at its own moment. `elapsed` and
// `remaining` split the step, mTime is the place in the cycle, and one budget covers rate, bursts
// and distance together. Time-based emission goes first, so the trail gets what it leaves.
void ParticleSystem::EmitStep(float dt) {
    if (!mEmitting) return;
    // The list of bursts may have changed size since the run began. Counts already made are kept
    // for the entries that remain.
    if (mBurstFired.size() != emission.bursts.size()) mBurstFired.resize(emission.bursts.size(), 0);
    float remaining = dt;
    float elapsed = 0;  // within this step
    // A delay that ends inside the step gives the rest to emission: 0.01 s left of a 0.03 s step
    // starts emitting at 0.01 with 0.02 to go.
    if (mDelayLeft > 0) {
        if (mDelayLeft >= remaining) {
            mDelayLeft -= remaining;
            return;
        }
        elapsed = mDelayLeft;
        remaining -= mDelayLeft;
        mDelayLeft = 0;
    }
    const float emitStart = elapsed;
    const float dur = std::max(Finite(main.duration, 1.0f), kMinDuration);
    int budget = kMaxEmitPerStep;

    auto emitAt = [&](float when, int burst, int slot, int count) {
        if (budget <= 0) return;
        --budget;
        float lerp = dt > 0 ? Clamp01(when / dt) : 1.0f;
        // A particle due at `when` has already lived for the rest of the step, and its origin lies
        // the same share along the emitter's path. Due at 0.01 of 0.04, it is 0.03 s old and a
        // quarter of the way along.
        EmitOne(std::max(0.0f, dt - when), lerp, burst, slot, count);
    };

    while (remaining > 1e-7f && mEmitting) {
        // A chunk stops at the cycle's end, so a step may hold the tail of one cycle and the head
        // of the next. If the duration was shortened below mTime, the chunk is 0 and the cycle
        // ends at once.
        float chunk = std::min(remaining, dur - mTime);
        if (chunk < 0) chunk = 0;
        const float t0 = mTime, t1 = mTime + chunk;
        const bool cycleEnds = t1 >= dur - 1e-6f;
        if (emission.enabled) {
            float rate = std::max(0.0f, Finite(emission.rateOverTime.Evaluate(t0 / dur, RandomValue())));
            const double before = mRateAccumulator, gained = static_cast<double>(rate) * chunk;
            mRateAccumulator += gained;
            int n = WholeCount(mRateAccumulator, budget);
            if (n > 0) {
                // The fraction carries over to the next chunk, so low rates still emit on time.
                // When flooded, the backlog is dropped instead of pouring out over later steps.
                mRateAccumulator = n > budget ? 0.0 : std::max(0.0, mRateAccumulator - n);
                // Each particle at the moment the count passes a whole number.
                for (int i = 0; i < n; ++i) {
                    // With 0.4 carried over and 1.2 gained, the count reaches 1 at (1 - 0.4) / 1.2
                    // = 0.5, halfway through the chunk, and 0.6 is carried on. When flooded, the
                    // particles are spread evenly instead.
                    double f = n > budget ? (i + 1.0) / n : std::clamp((i + 1 - before) / gained, 0.0, 1.0);
                    emitAt(elapsed + chunk * static_cast<float>(f), -1, i, n);
                }
            }
            for (size_t b = 0; b < emission.bursts.size(); ++b) {
                const ParticleBurst& burst = emission.bursts[b];
                // The lower limit makes `when` move on, which ends the loop for bursts that repeat
                // without a cycle count.
                const float interval = std::max(burst.repeatInterval, 0.001f);
                while (true) {
                    if (burst.cycles > 0 && mBurstFired[b] >= burst.cycles) break;
                    float when = burst.time + interval * static_cast<float>(mBurstFired[b]);
                    if (when >= dur + 1e-6f) break;
                    // Times at the chunk's end wait for the next chunk, which starts there. At the
                    // end of the cycle there is none, so a burst timed exactly at the duration
                    // fires now.
                    bool due = when < t1 || (cycleEnds && when <= dur + 1e-6f);
                    if (!due) break;
                    // Counted before the roll, so a burst that fails its probability uses up its
                    // turn instead of being rolled again.
                    ++mBurstFired[b];
                    if (burst.probability < 1.0f && RandomValue() > burst.probability) continue;
                    float wanted = std::clamp(Finite(burst.count.Evaluate(0, RandomValue())), 0.0f,
                                              static_cast<float>(kMaxEmitPerStep));
                    int count = static_cast<int>(std::lround(wanted));
                    float at = elapsed + std::max(0.0f, when - t0);
                    for (int i = 0; i < count; ++i) emitAt(at, static_cast<int>(b), i, count);
                }
            }
        }
        mTime = t1;
        // Not reset with mTime at the end of a cycle, so a looping arc turns on without a jump.
        mArcPhase += chunk;
        elapsed += chunk;
        remaining -= chunk;
        if (cycleEnds) {
            if (main.looping) {
                mTime = 0;
                // Lets the bursts fire again in the new cycle.
                std::fill(mBurstFired.begin(), mBurstFired.end(), 0);
            } else {
                mTime = dur;
                // Ends the loop above as well. Step then waits for the last particle before it
                // stops the system.
                mEmitting = false;
            }
        }
    }

    // Along the emitter's path, for trails.
    if (emission.enabled && main.simulationSpace == ParticleSimulationSpace::World) {
        float perUnit = std::max(0.0f, Finite(emission.rateOverDistance.Evaluate(Clamp01(mTime / dur), RandomValue())));
        float dist = (mStepEmitterTo - mStepEmitterFrom).Length();
        if (perUnit > 0 && dist > 0 && std::isfinite(dist)) {
            const double before = mDistanceAccumulator, gained = static_cast<double>(perUnit) * dist;
            mDistanceAccumulator += gained;
            int n = WholeCount(mDistanceAccumulator, budget);
            if (n > 0) {
                bool flooded = n > budget;
                // With 10 per unit and a move of 0.25, the gain is 2.5: two particles now and 0.5
                // kept for the next step.
                mDistanceAccumulator = flooded ? 0.0 : std::max(0.0, mDistanceAccumulator - n);
                n = std::min(n, budget);
                // The path is spread over the part of the step after the start delay.
                float span = dt - emitStart;
                // Each particle where the distance passes a whole spacing, so a trail stays even.
                for (int i = 0; i < n; ++i) {
                    double f = flooded ? (i + 1.0) / n : std::clamp((i + 1 - before) / gained, 0.0, 1.0);
                    emitAt(emitStart + span * static_cast<float>(f), -1, i, n);
                }
            }
        }
    }
}

// Creates one particle from the settings, or none when the system is full. `ageOffset` is how long
// ago it was due, `emitterLerp` its place on the emitter's path, and `slot` of `count` its place
// within its group. The random draws come in a fixed order, so adding or moving one changes what a
// given seed produces.
void ParticleSystem::EmitOne(float ageOffset, float emitterLerp, int burstIndex, int slot, int count) {
    const int cap = std::clamp(main.maxParticles, 0, MainModule::kParticleLimit);
    if (static_cast<int>(mParticles.size()) >= cap) return;
    const float dur = std::max(Finite(main.duration, 1.0f), kMinDuration);
    const float sysT = Clamp01(mTime / dur);

    Particle p;
    p.startLifetime = std::max(0.001f, Finite(main.startLifetime.Evaluate(sysT, RandomValue()), 1.0f));
    p.remainingLifetime = p.startLifetime;
    float speed = Finite(main.startSpeed.Evaluate(sysT, RandomValue()));
    p.startSize = std::max(0.0f, Finite(main.startSize.Evaluate(sysT, RandomValue())));
    p.rotation = Finite(main.startRotation.Evaluate(sysT, RandomValue()));
    p.startColor = main.startColor.Evaluate(sysT, RandomValue());
    // The random value fills the low 24 bits, and the particle count goes into the top 8, which it
    // would leave empty.
    p.randomSeed = static_cast<uint32_t>(RandomValue() * 16777216.0f) ^ (static_cast<uint32_t>(mParticles.size()) << 24);

    // Where on the shape, and which way.
    Vec3 pos{}, dir{0, 1, 0};
    if (shape.enabled) {
        const float radius = std::max(0.0f, shape.radius);
        const float thick = Clamp01(shape.radiusThickness);
        auto spread = [&](float span) {
            switch (shape.arcMode) {
                case ParticleArcMode::Random: return RandomValue() * span;
                case ParticleArcMode::Loop: {
                    float f = mArcPhase * shape.arcSpeed;
                    // The fraction of the phase restarts the sweep after each full turn: 2.25
                    // gives a quarter of the span.
                    return (f - std::floor(f)) * span;
                }
                case ParticleArcMode::PingPong: {
                    float f = mArcPhase * shape.arcSpeed;
                    // Brings the phase into 0..2 and folds the second half back, so 1.25 gives
                    // 0.75 of the span on the way back.
                    f = f - 2.0f * std::floor(f / 2.0f);
                    return (f <= 1 ? f : 2 - f) * span;
                }
                case ParticleArcMode::BurstSpread:
                    // Divides by the count, not one less, so a full circle has no doubled spot:
                    // four particles over 360 degrees sit at 0, 90, 180 and 270.
                    return count > 0 ? span * static_cast<float>(slot) / static_cast<float>(count) : 0.0f;
            }
            return 0.0f;
        };
        switch (shape.type) {
            case ParticleShapeType::Point: break;
            case ParticleShapeType::Circle: {
                float a = spread(std::clamp(shape.arc, 0.0f, 360.0f)) * kDeg2Rad;
                float inner = 1.0f - thick;
                // The square root spreads particles evenly over the area, as outer rings have more
                // room: with full thickness, a draw of 0.25 lands at half the radius. With
                // thickness 0, the radius is exact.
                float r = radius * std::sqrt(inner * inner + (1 - inner * inner) * RandomValue());
                dir = {std::cos(a), std::sin(a), 0};
                pos = dir * r;
                break;
            }
            case ParticleShapeType::Cone: {
                // `m` is the distance from the middle as a share of the radius and the next draw
                // picks the side, so a small thickness leaves both ends filled and the middle
                // empty.
                float m = 1.0f - thick * RandomValue();
                float u = (RandomValue() < 0.5f ? -m : m);
                if (shape.arcMode == ParticleArcMode::BurstSpread && count > 1)
                    u = -1.0f + 2.0f * static_cast<float>(slot) / static_cast<float>(count - 1);
                float half = std::clamp(shape.angle, 0.0f, 90.0f);
                // Place and direction go together: the middle moves straight up and the ends lean
                // out by the full angle. With no radius there is no place to go by, so the lean is
                // drawn at random.
                float a = (radius > 0 ? u : RandomValue() * 2 - 1) * half * kDeg2Rad;
                pos = {u * radius, 0, 0};
                dir = {std::sin(a), std::cos(a), 0};
                break;
            }
            case ParticleShapeType::Edge: {
                float u = shape.arcMode == ParticleArcMode::Random ? RandomValue() : spread(1.0f);
                pos = {(u * 2 - 1) * radius, 0, 0};
                break;
            }
            case ParticleShapeType::Box:
                pos = {(RandomValue() - 0.5f) * shape.boxSize.x, (RandomValue() - 0.5f) * shape.boxSize.y, 0};
                break;
        }
        if (shape.randomDirectionAmount > 0) {
            float a = RandomValue() * 2 * kPi;
            Vec3 rnd{std::cos(a), std::sin(a), 0};
            float k = Clamp01(shape.randomDirectionAmount);
            Vec3 mixed = dir * (1 - k) + rnd * k;
            // Opposite directions mixed half and half cancel out and cannot be normalised, so the
            // random one is used alone.
            dir = mixed.SqrLength() > 1e-8f ? mixed.Normalized() : rnd;
        }
        pos = RotateZ(pos, shape.rotation) + shape.position;
        dir = RotateZ(dir, shape.rotation);
        // A sprite with rotation 0 points up, which is 90 degrees by AngleOf, hence the
        // subtraction.
        if (shape.alignToDirection) p.rotation += AngleOf(dir) - 90.0f;
    }
    (void)burstIndex;

    Transform* tr = transform();
    if (main.simulationSpace == ParticleSimulationSpace::World && tr) {
        Vec3 origin = Vec3::Lerp(mStepEmitterFrom, mStepEmitterTo, emitterLerp);
        // Taking the position off again leaves the shape offset turned and scaled but not moved.
        // It can then be added to the place where the emitter was at that moment.
        p.position = origin + (tr->TransformPoint(pos) - tr->position());
        p.velocity = tr->TransformDirection(dir) * speed;
        // Fixed at birth, since DrawBillboards adds the emitter's angle for local particles only.
        p.rotation += EmitterAngle();
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }

    // Catches up with the time since the particle was due, by its start velocity alone. One that
    // would already have died is not added.
    if (ageOffset > 0) {
        p.remainingLifetime -= ageOffset;
        if (p.remainingLifetime <= 0) return;
        p.position += p.velocity * ageOffset;
    }
    mParticles.push_back(p);
}

// ---- drawing -------------------------------------------------------------------------------------------

Bounds ParticleSystem::bounds() const {
    Vec3 here = transform() ? transform()->position() : Vec3{};
    // Without particles the box is a single point at the emitter.
    if (mParticles.empty()) return Bounds(here, {});
    float sc = SizeScale();
    float stretch = renderer.renderMode == ParticleRenderMode::Stretched ? std::max(1.0f, renderer.lengthScale) : 1.0f;
    Bounds b(WorldPosition(mParticles.front()), {});
    float extent = 0;
    for (const Particle& p : mParticles) {
        b.Encapsulate(WorldPosition(p));
        float e = CurrentSize(p) * sc * stretch;
        // Stretched sprites grow with speed, so the margin uses both velocities, as the drawing
        // does.
        if (renderer.renderMode == ParticleRenderMode::Stretched)
            e += (p.velocity + p.animatedVelocity).Length() * std::fabs(renderer.velocityScale) * sc;
        extent = std::max(extent, e);
    }
    // The ribbon's head may be drawn at the emitter, away from the particles.
    if (renderer.renderMode == ParticleRenderMode::Ribbon) b.Encapsulate(here);
    b.Expand(extent);
    return b;
}

void ParticleSystem::Draw(RenderDevice& device, const Camera& camera) {
    if (!renderer.enabled || mParticles.empty()) return;
    if (renderer.renderMode == ParticleRenderMode::Ribbon)
        DrawRibbon(device, camera);
    else
        DrawBillboards(device, camera, renderer.renderMode == ParticleRenderMode::Stretched);
}

void ParticleSystem::DrawBillboards(RenderDevice& device, const Camera& camera, bool stretched) {
    const Texture* tex = renderer.texture ? renderer.texture.get() : ParticleTextures::SoftDot().get();
    if (!tex) return;
    const float screenH = static_cast<float>(camera.pixelHeight());
    // Pixels per world unit: 1080 pixels with an orthographic size of 5 give 108. A max size of 0
    // or less below means no limit.
    const float ppu = screenH / (2.0f * camera.orthographicSize());
    const float maxPx = renderer.maxParticleSize > 0 ? renderer.maxParticleSize * screenH : 0.0f;
    const float minPx = std::max(0.0f, renderer.minParticleSize * screenH);
    const float sc = SizeScale();
    const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
    // Local particles store rotation relative to the transform, so its turn is added here.
    const float turn = local ? EmitterAngle() : 0.0f;
    Transform* tr = transform();

    const auto& sheet = textureSheetAnimation;
    const int tilesX = sheet.enabled ? std::clamp(sheet.tilesX, 1, 64) : 1;
    const int tilesY = sheet.enabled ? std::clamp(sheet.tilesY, 1, 64) : 1;
    const int frames = tilesX * tilesY;
    const float tileW = static_cast<float>(std::max(1, tex->width())) / tilesX;
    const float tileH = static_cast<float>(std::max(1, tex->height())) / tilesY;
    const float aspect = tileW / tileH;

    // Storage kept from draw to draw.
    static std::vector<Vertex> verts;
    static std::vector<int> idx;
    verts.clear();
    idx.clear();

    for (const Particle& p : mParticles) {
        Color c = CurrentColor(p) * renderer.tint;
        if (c.a <= 0.002f) continue;
        float sizePx = CurrentSize(p) * sc * ppu;
        if (sizePx <= 0) continue;
        if (maxPx > 0) sizePx = std::min(sizePx, maxPx);
        // Applied after the upper limit, so the minimum wins if the two conflict.
        sizePx = std::max(sizePx, minPx);
        // The longer side of the sprite is the particle's size.
        float hw = aspect >= 1 ? sizePx * 0.5f : sizePx * aspect * 0.5f;
        // With a frame twice as wide as it is high, 100 pixels give half sizes of 50 and 25.
        float hh = aspect >= 1 ? sizePx * 0.5f / aspect : sizePx * 0.5f;

        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (sheet.enabled && frames > 1) {
            float t = p.NormalizedAge();
            float f = sheet.startFrame.Evaluate(t, Hash01(p.randomSeed, kSaltStartFrame)) +
                      sheet.frameOverTime.Evaluate(t, Hash01(p.randomSeed, kSaltFrame)) * frames * std::max(sheet.cycles, 0.0f);
            int fi = std::isfinite(f) ? static_cast<int>(std::floor(f)) : 0;
            // The second addition brings a negative remainder back into range: with 4 frames, -1
            // becomes 3.
            fi = ((fi % frames) + frames) % frames;
            // Frames run along the rows: in a sheet of 4 by 2, frame 5 is column 1 of row 1, so u
            // spans 0.25 to 0.5 and v 0.5 to 1.
            int fx = fi % tilesX, fy = fi / tilesX;
            u0 = static_cast<float>(fx) / tilesX, u1 = static_cast<float>(fx + 1) / tilesX;
            v0 = static_cast<float>(fy) / tilesY, v1 = static_cast<float>(fy + 1) / tilesY;
        }

        Vec2 centre = camera.WorldToDevicePoint(WorldPosition(p));
        Vec2 ax, ay;  // device-space half axes: ax across the sprite (u), ay up the sprite (towards v0)
        bool oriented = false;
        if (stretched) {
            Vec3 v = p.velocity + p.animatedVelocity;
            if (local && tr) v = tr->TransformDirection(v) * sc;
            // Device y points down, so y changes sign.
            Vec2 dv{v.x, -v.y};
            float speedPx = dv.Length() * ppu;
            // Too slow to have a usable direction: the sprite falls back to its rotation below.
            if (speedPx > 1e-3f) {
                Vec2 d = dv.Normalized();
                // A size of 10 with length scale 2, plus 100 pixels/s at velocity scale 0.1, makes
                // a streak 30 pixels long. It is centred on the particle, with the top edge of the
                // texture leading.
                float length = sizePx * renderer.lengthScale + speedPx * renderer.velocityScale;
                float half = std::max(length, 1.0f) * 0.5f;
                float w = sizePx * 0.5f;
                ay = d * half;
                ax = Vec2{-d.y, d.x} * w;
                oriented = true;
            }
        }
        if (!oriented) {
            float r = (p.rotation + turn) * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
            // World (x right, y up) turned counter-clockwise, then y flipped for the device.
            ax = Vec2{cs, -sn} * hw;
            ay = Vec2{-sn, -cs} * hh;
        }
        Color32 col = Color32::From(c);
        int base = static_cast<int>(verts.size());
        verts.push_back({centre - ax + ay, col, {u0, v0}});
        verts.push_back({centre + ax + ay, col, {u1, v0}});
        verts.push_back({centre + ax - ay, col, {u1, v1}});
        verts.push_back({centre - ax - ay, col, {u0, v1}});
        // Two triangles share the corner pair 0 and 2. `base` shifts them to this sprite's four
        // vertices, so one draw call covers all sprites.
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    if (!verts.empty())
        device.DrawGeometry(tex, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()),
                            renderer.blend);
}

// Joins the particles in list order, oldest first, into one strip with two vertices per point.
// Fewer than two distinct points draw nothing.
void ParticleSystem::DrawRibbon(RenderDevice& device, const Camera& camera) {
    const Texture* tex = renderer.texture ? renderer.texture.get() : ParticleTextures::SoftDot().get();
    if (!tex) return;
    const float screenH = static_cast<float>(camera.pixelHeight());
    const float ppu = screenH / (2.0f * camera.orthographicSize());
    const float maxPx = renderer.maxParticleSize > 0 ? renderer.maxParticleSize * screenH : 0.0f;
    const float sc = SizeScale();

    struct Point {
        Vec2 at;
        float width;
        Color color;
    };
    std::vector<Point> pts;
    pts.reserve(mParticles.size() + 1);
    for (const Particle& p : mParticles) {
        float w = CurrentSize(p) * sc * ppu;
        if (maxPx > 0) w = std::min(w, maxPx);
        Vec2 at = camera.WorldToDevicePoint(WorldPosition(p));
        // Points within a tenth of a pixel of the last one are dropped, since so short a segment
        // has no steady direction.
        if (!pts.empty() && (at - pts.back().at).SqrLength() < 0.01f) continue;
        pts.push_back({at, w, CurrentColor(p) * renderer.tint});
    }
    if (renderer.ribbonFollowsEmitter && isEmitting() && transform() && !pts.empty()) {
        Vec2 head = camera.WorldToDevicePoint(transform()->position());
        if ((head - pts.back().at).SqrLength() >= 0.01f) {
            // The head copies the newest particle's width and colour, so the strip reaches the
            // emitter without a visible change.
            Point h = pts.back();
            h.at = head;
            pts.push_back(h);
        }
    }
    if (pts.size() < 2) return;

    std::vector<Vertex> verts;
    std::vector<int> idx;
    verts.reserve(pts.size() * 2);
    idx.reserve((pts.size() - 1) * 6);
    Vec2 lastNormal{0, 1};
    for (size_t i = 0; i < pts.size(); ++i) {
        // The direction runs from the previous point to the next, which splits a bend evenly
        // between its two segments. The end points use themselves in place of the neighbour they
        // lack.
        Vec2 prev = pts[i == 0 ? 0 : i - 1].at, next = pts[i + 1 < pts.size() ? i + 1 : i].at;
        Vec2 d = (next - prev).Normalized();
        // When the path doubles back on itself the neighbours coincide and give no direction, so
        // the last normal is kept.
        Vec2 n = d.SqrLength() > 0 ? Vec2{-d.y, d.x} : lastNormal;
        lastNormal = n;
        Color32 col = Color32::From(pts[i].color);
        Vec2 off = n * (pts[i].width * 0.5f);
        // The texture's middle column runs along the ribbon, so a round sprite gives soft edges.
        verts.push_back({pts[i].at + off, col, {0.5f, 0.0f}});
        verts.push_back({pts[i].at - off, col, {0.5f, 1.0f}});
        if (i > 0) {
            // Each point after the first closes a quad with the pair before it: point 1 joins
            // vertices 0 and 1 to 2 and 3.
            int b = static_cast<int>(2 * (i - 1));
            for (int k : {0, 1, 3, 0, 3, 2}) idx.push_back(b + k);
        }
    }
    device.DrawGeometry(tex, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()),
                        renderer.blend);
}

}  // namespace engine
