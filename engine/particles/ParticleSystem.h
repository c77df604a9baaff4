#pragma once
#include <cstdint>
#include <vector>

#include "engine/particles/Particle.h"
#include "engine/particles/ParticleModules.h"
#include "engine/render/Drawable.h"

namespace engine {

// A particle emitter drawn in the world. Its settings are the public modules; it simulates once per
// frame after the tweens (game time × simulation speed) while its object is active, and draws all of
// its particles in one batch. Systems in the children of an object play, stop and clear together.
class ParticleSystem : public Drawable {
public:
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    ParticleSystem();
    ~ParticleSystem() override;

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    VelocityOverLifetimeModule velocityOverLifetime;
    LimitVelocityModule limitVelocityOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    RotationOverLifetimeModule rotationOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    TextureSheetAnimationModule textureSheetAnimation;
    ParticleRendererModule renderer;

    // Starts (or resumes) emitting; a stopped system starts its cycle over.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless told to clear.
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Advances by `seconds` at once (prewarm, tools, tests), in steps of at most 1/30 s.
    void Simulate(float seconds, bool withChildren = true, bool restart = false);
    // Emits `count` particles now, whatever the emission module says.
    void Emit(int count);

    // Played and not stopped (a finished one-shot system stops by itself once its particles are gone).
    bool isPlaying() const { return mState == State::Playing; }
    bool isPaused() const { return mState == State::Paused; }
    bool isStopped() const { return mState == State::Stopped; }
    // Playing and inside the emission part of its cycle.
    bool isEmitting() const;
    // Emitting, waiting for its start delay, or holding live particles (with the children's, if asked).
    // Without an argument IsAlive() stays the object's own life, as for every Object.
    using Object::IsAlive;
    bool IsAlive(bool withChildren) const;
    int particleCount() const { return static_cast<int>(mParticles.size()); }
    // Seconds into the current cycle.
    float time() const { return mTime; }

    // Copies of the live particles, and their replacement (cut to maxParticles; dead ones dropped).
    int GetParticles(std::vector<Particle>& out) const;
    void SetParticles(const std::vector<Particle>& particles, int count = -1);
    const std::vector<Particle>& particles() const { return mParticles; }

    // Multiplies the start size by its mode, the largest on-screen size, and every live particle's
    // start size: how effects follow the screen's shape.
    void ScaleSize(float s);

    // The size, colour and rotation a particle shows now.
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;
    // The scale the transform applies to sizes (by the scaling mode).
    float SizeScale() const;
    // A particle's position in world space.
    Vec3 WorldPosition(const Particle& p) const;

    Bounds bounds() const override;
    void Draw(RenderDevice& device, const Camera& camera) override;

    // One simulation step of every active system (the frame hook; tests may call it).
    static void StepAll(float deltaTime, float unscaledDeltaTime);

protected:
    void OnAttach() override;
    void OnHierarchyActiveChanged(bool active) override;
    void OnBeforeDestroy() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <typename F>
    void ForEachInHierarchy(bool withChildren, F&& f);
    void PlaySelf();
    void StopSelf(StopBehavior behavior);
    void Step(float dt);
    void UpdateParticles(float dt);
    void EmitStep(float dt);
    void EmitOne(float ageOffset, float emitterLerp, int burstIndex, int burstSlot, int burstCount);
    void FinishIfDone();
    float RandomValue();
    float Hash01(uint32_t seed, uint32_t salt) const;
    Vec3 EmitterPosition() const;  // in simulation space
    float EmitterAngle() const;    // world turn about the view axis

    void DrawBillboards(RenderDevice& device, const Camera& camera, bool stretched);
    void DrawRibbon(RenderDevice& device, const Camera& camera);

    std::vector<Particle> mParticles;
    State mState = State::Stopped;
    bool mAutoPlayPending = false;
    bool mEmitting = false;
    float mTime = 0;        // within the cycle
    float mDelayLeft = 0;   // start delay still to wait
    double mRateAccumulator = 0;
    double mDistanceAccumulator = 0;
    bool mHaveEmitterPosition = false;
    Vec3 mLastEmitterWorld;
    Vec3 mStepEmitterFrom, mStepEmitterTo;  // the emitter's path during the current step (world)
    float mArcPhase = 0;
    std::vector<int> mBurstFired;  // repeats fired this cycle, per burst
    uint64_t mRng = 0;
    uint32_t mSeed = 0;
    bool mStopActionArmed = false;  // the stop action runs once the played system is over
};

}  // namespace engine
