#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/particles/Gradient.h"
#include "engine/particles/MinMaxCurve.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Texture;

// Settings of a particle system, grouped as its modules. Distances are world units (before the
// transform's scale), angles degrees (counter-clockwise), times seconds. The play field is the x-y plane:
// "up" is +y and rotations turn about the view axis.

enum class ParticleSimulationSpace {
    Local,  // particles move with the system's transform
    World,  // particles stay where they were emitted (trails)
};

enum class ParticleScalingMode {
    Hierarchy,  // the whole transform scale applies to sizes and positions
    Local,      // only the system's own local scale
    Shape,      // the scale shapes the emitter only; sizes are left alone
};

enum class ParticleStopAction { None, Disable, Destroy };

struct MainModule {
    float duration = 5.0f;  // length of one emission cycle
    bool looping = true;
    bool prewarm = false;  // a looping system starts as if it had run one cycle
    MinMaxCurve startDelay = 0.0f;
    MinMaxCurve startLifetime = 5.0f;
    MinMaxCurve startSpeed = 5.0f;
    MinMaxCurve startSize = 1.0f;
    MinMaxCurve startRotation = 0.0f;  // degrees
    MinMaxGradient startColor = Color::White();
    MinMaxCurve gravityModifier = 0.0f;  // × 9.81 units/s² downwards; negative rises (bubbles)
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    ParticleScalingMode scalingMode = ParticleScalingMode::Hierarchy;
    int maxParticles = 1000;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    ParticleStopAction stopAction = ParticleStopAction::None;
    // 0: a seed is drawn when the system is made (from the engine's seed, so runs repeat).
    uint32_t randomSeed = 0;

    static constexpr float kGravity = 9.81f;
    static constexpr int kParticleLimit = 20000;
};

struct ParticleBurst {
    float time = 0;               // within the cycle
    MinMaxCurve count = 30.0f;    // a constant or two constants (rounded)
    int cycles = 1;               // 0 repeats for the whole cycle
    float repeatInterval = 0.01f;
    float probability = 1.0f;
};

struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.0f;     // per second, curve over the cycle
    MinMaxCurve rateOverDistance = 0.0f;  // per world unit the emitter moves (world-space trails)
    std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType {
    Point,   // at the origin, moving up
    Circle,  // in a disc (or on its rim), moving outwards
    Cone,    // from a segment across the base, moving up within ±angle
    Edge,    // along a segment on the x axis, moving up
    Box,     // in a rectangle, moving up
};

enum class ParticleArcMode { Random, Loop, PingPong, BurstSpread };

struct ShapeModule {
    bool enabled = true;
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1.0f;
    float radiusThickness = 1.0f;  // share of the radius that emits, from the rim inwards; 0 = rim only
    float angle = 25.0f;           // cone half angle
    float arc = 360.0f;            // circle: the sector used, from +x counter-clockwise
    ParticleArcMode arcMode = ParticleArcMode::Random;
    float arcSpeed = 1.0f;         // loop modes: turns per second
    Vec3 boxSize{1, 1, 0};
    Vec3 position;                 // offset of the shape
    float rotation = 0;            // turn of the shape about the view axis
    float randomDirectionAmount = 0;  // 0: the shape's direction, 1: any direction
    bool alignToDirection = false;    // start rotation follows the direction of travel
};

struct VelocityOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve x = 0.0f, y = 0.0f;  // units/s over the particle's life
    ParticleSimulationSpace space = ParticleSimulationSpace::Local;
    MinMaxCurve orbital = 0.0f;  // degrees/s about the system's centre
    MinMaxCurve radial = 0.0f;   // units/s away from the centre
};

struct LimitVelocityModule {
    bool enabled = false;
    MinMaxCurve limit = 1.0f;  // speed over the particle's life
    float dampen = 1.0f;       // share of the excess removed per 1/30 s
    float drag = 0.0f;         // speed lost per second, as a rate
};

struct SizeOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 1, 1, 1));
};

struct RotationOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve angularVelocity = 45.0f;  // degrees/s
};

struct ColorOverLifetimeModule {
    bool enabled = false;
    MinMaxGradient color;
};

struct TextureSheetAnimationModule {
    bool enabled = false;
    int tilesX = 1, tilesY = 1;
    MinMaxCurve frameOverTime = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 0, 1, 1));  // 0..1 of the frames
    MinMaxCurve startFrame = 0.0f;  // frames
    float cycles = 1;
};

enum class ParticleRenderMode {
    Billboard,  // a sprite per particle, turned by its rotation
    Stretched,  // a sprite along the direction of travel (sparks)
    Ribbon,     // one strip through the particles in emission order (trails)
};

struct ParticleRendererModule {
    bool enabled = true;
    std::shared_ptr<Texture> texture;  // null: the built-in soft dot
    std::string texturePath;           // what the texture was loaded from (diagnostics)
    BlendMode blend = BlendMode::Alpha;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 2.0f;     // stretched: length = size × lengthScale + speed × velocityScale
    float velocityScale = 0.0f;
    float minParticleSize = 0.0f;  // on-screen limits, as shares of the screen height
    float maxParticleSize = 0.5f;
    bool ribbonFollowsEmitter = true;  // a ribbon's head reaches the emitter while it emits
    Color tint = Color::White();
};

}  // namespace engine
