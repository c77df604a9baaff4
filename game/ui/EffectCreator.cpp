/*
 * Start turns the configured entries into a map from name to template, and CreateEffect runs the
 * template found there. Scaling is separate: a screen factor is computed, then an installed
 * function applies it to each object of the effect's tree.
 */
#include "game/ui/EffectCreator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace game {

void EffectCreator::Awake() { mInstance = this; }

void EffectCreator::Start() {
    for (const auto& cfg : m_PrefabConfig) {
        // The first entry with a name wins; later ones are logged and skipped.
        if (mPrefabDic.count(cfg.m_EffectName)) {
            engine::Log::Error("EffectCreator:Duplicate effect name:" + cfg.m_EffectName);
            continue;
        }
        mPrefabDic.emplace(cfg.m_EffectName, cfg.m_Prefab);
    }
}

void EffectCreator::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

engine::GameObject* EffectCreator::CreateEffect(std::string_view name) {
    if (!mInstance) return nullptr;
    auto it = mInstance->mPrefabDic.find(name);
    if (it == mInstance->mPrefabDic.end() || !it->second) return nullptr;
    engine::GameObject* obj = it->second();
    if (obj) obj->SetFactory(it->second);
    return obj;
}

// A 1080 by 1920 screen gives 0.5625 / 0.6667, about 0.84, in either orientation; a square one
// gives 1.5.
float EffectCreator::ScreenRatioScale() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Landscape mirrors portrait (short side over long side against 2:3), so that a 3:2 landscape
    // screen scales by 1 like the 2:3 portrait one.
    return w > h ? (h / w) / 0.6666667f : (w / h) / 0.6666667f;
}

void EffectCreator::ScaleEffectAccordingToScreenRatio(engine::GameObject* effect) {
    if (!mInstance || !effect) return;
    ScaleEffect(effect, ScreenRatioScale());
}

namespace {

// The scaler treats one object only, so the recursion visits the children. Each object gets the
// same s; the factor does not build up with depth.
void ScaleTree(engine::GameObject* object, float s, const EffectCreator::ParticleScaler& scaler) {
    scaler(object, s);
    for (engine::Transform* child : object->transform()->children()) ScaleTree(child->gameObject(), s, scaler);
}

}  // namespace

void EffectCreator::ScaleEffect(engine::GameObject* object, float s) {
    if (!mInstance || !object || !sParticleScaler) return;
    ScaleTree(object, s, sParticleScaler);
}

// Replaces the previous scaler; an empty function turns scaling off.
void EffectCreator::SetParticleScaler(ParticleScaler scaler) { sParticleScaler = std::move(scaler); }

}  // namespace game
