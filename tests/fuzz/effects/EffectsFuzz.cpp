// Effect templates are files that ship with the game and may be edited by hand: reading one must give a
// template or a message, never a crash, and whatever loads must build, play and draw within its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/particles/EffectLibrary.h"
#include "engine/particles/EffectReader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingRenderDevice.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool ready = [] {
        Log::SetConsoleEnabled(false);
        Resources::SetRoot("/nonexistent-fuzz-resources");
        return true;
    }();
    (void)ready;
    std::string_view text(reinterpret_cast<const char*>(bytes), size);
    EffectReader::Result r = EffectReader::Parse(text, "fuzz");
    if (!r.effect && r.error.empty()) std::abort();
    if (!r.effect) return 0;
    if (r.effect->NodeCount() > EffectReader::kMaxNodes) std::abort();

    Engine::Init({.headless = true});
    RenderSystem::Init(std::make_unique<RecordingRenderDevice>(64, 96));
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->SetOrthographicSize(0.48f);
    if (EffectLibrary::Factory make = EffectLibrary::ParseTemplate(text, "fuzz")) {
        // A template may destroy itself (autoDestroy, stop actions), so hold it by Ptr.
        Ptr<GameObject> fx = make();
        for (int i = 0; i < 12 && fx; ++i) {
            fx->transform()->Translate({0.2f, 0.05f, 0});
            Engine::Step(1.0f / 30.0f);
        }
        if (fx) {
            for (ParticleSystem* ps : fx->GetComponentsInChildren<ParticleSystem>(true)) {
                if (ps->particleCount() > MainModule::kParticleLimit) std::abort();
                ps->ScaleSize(1.5f);
                ps->Stop();
            }
            Engine::Step(1.0f / 30.0f);
        }
    }
    Engine::Shutdown();
    return 0;
}
