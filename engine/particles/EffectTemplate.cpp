/*
 * Turns a parsed effect description into live scene objects. Build walks the node tree from the
 * root, creating each parent before its children and copying the node's settings into new
 * components. The template is only read, so one template can be built repeatedly.
 */
#include "engine/particles/EffectTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleText.h"

namespace engine {
namespace {

GameObject* BuildNode(const EffectNode& node, Transform* parent) {
    GameObject* go = GameObject::Create(node.name, parent);
    Transform* t = go->transform();
    t->SetLocalPosition(node.position);
    t->SetLocalEulerAngles(node.rotation);
    t->SetLocalScale(node.scale);
    // Particles and text are independent: a node may have both, or neither and serve only as a
    // transform for its children.
    if (const ParticleSystemSettings* s = node.particles.get()) {
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main = s->main;
        ps->emission = s->emission;
        ps->shape = s->shape;
        ps->velocityOverLifetime = s->velocityOverLifetime;
        ps->limitVelocityOverLifetime = s->limitVelocityOverLifetime;
        ps->sizeOverLifetime = s->sizeOverLifetime;
        ps->rotationOverLifetime = s->rotationOverLifetime;
        ps->colorOverLifetime = s->colorOverLifetime;
        ps->textureSheetAnimation = s->textureSheetAnimation;
        ps->renderer = s->renderer;
        ps->SetSortingOrder(s->sortingOrder);
    }
    if (const EffectTextSettings* s = node.text.get()) {
        auto* text = go->AddComponent<ParticleText>();
        text->SetTexts(s->text, s->languages);
        text->SetSize(s->size);
        text->SetFontSize(s->fontSize);
        text->SetBold(s->bold);
        text->SetColor(s->color);
        text->SetBottomColor(s->bottomColor);
        text->SetOutlineColor(s->outlineColor);
        text->SetOutlineWidth(s->outlineWidth);
        text->SetShadowOffset(s->shadowOffset);
        text->SetFade(s->fade, s->lifetime);
        text->SetSortingOrder(s->sortingOrder);
    }
    for (const EffectNode& child : node.children) BuildNode(child, t);
    // Deactivation waits until this node's components and whole subtree have been set up.
    if (!node.active) go->SetActive(false);
    return go;
}

int Count(const EffectNode& node) {
    // Starts at 1 for the node itself, inactive or not: a root with two children, one having its
    // own child, gives 1 + 1 + 2 = 4.
    int n = 1;
    for (const EffectNode& c : node.children) n += Count(c);
    return n;
}

}  // namespace

GameObject* EffectTemplate::Build(Transform* parent) const {
    GameObject* go = BuildNode(root, parent);
    // Zero or a negative value schedules nothing; 2.5 passes a 2.5 second delay for the root
    // object.
    if (autoDestroy > 0) Object::Destroy(go, autoDestroy);
    return go;
}

int EffectTemplate::NodeCount() const { return Count(root); }

}  // namespace engine
