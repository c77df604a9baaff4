#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/particles/Gradient.h"
#include "engine/particles/ParticleModules.h"

namespace engine {

class GameObject;
class Transform;

// Every module of one particle system, as a template holds them.
struct ParticleSystemSettings {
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
    int sortingOrder = 0;
};

// A word shown by an effect (ParticleText).
struct EffectTextSettings {
    std::string text;                             // default
    std::map<std::string, std::string> languages;  // language tag → text
    float size = 0.6f;
    int fontSize = 64;
    bool bold = true;
    Color color = Color::White();
    Color bottomColor = Color::White();
    Color outlineColor{0, 0, 0, 0.85f};
    float outlineWidth = 0.06f;
    float shadowOffset = 0;
    Gradient fade;
    float lifetime = 0;
    int sortingOrder = 0;
};

// One object of an effect and its children.
struct EffectNode {
    std::string name;
    Vec3 position;
    Vec3 rotation;  // Euler degrees
    Vec3 scale = Vec3::One();
    bool active = true;
    std::unique_ptr<ParticleSystemSettings> particles;
    std::unique_ptr<EffectTextSettings> text;
    std::vector<EffectNode> children;
};

// A parsed effect: builds fresh objects on demand.
struct EffectTemplate {
    std::string name;
    float autoDestroy = 0;  // seconds; 0 leaves the lifetime to the caller
    EffectNode root;

    GameObject* Build(Transform* parent = nullptr) const;
    // Number of objects an instance has.
    int NodeCount() const;
};

}  // namespace engine
