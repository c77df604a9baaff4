#include "game/scene/LogoPlayer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ui/UIAdapter.h"

namespace game {

namespace {

void SetAlpha(engine::SpriteRenderer* logo, float alpha) {
    if (logo) logo->SetColor({1, 1, 1, std::clamp(alpha, 0.0f, 1.0f)});
}

}  // namespace

void LogoPlayer::Awake() { mInstance = this; }

void LogoPlayer::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

void LogoPlayer::Start() {
    for (auto& logo : m_LogoList) SetAlpha(logo.get(), 0);
}

LogoPlayer::Timing LogoPlayer::TimingFor(float timeOfEachLogo) {
    const float fade = std::min(kMaxFadeTime, 0.2f * timeOfEachLogo);
    return {fade, std::max(kMinStayTime, timeOfEachLogo - 2 * fade)};
}

void LogoPlayer::Play(Action finishAction) {
    if (!mInstance) {
        engine::Log::Warning("LogoPlayer: no logo player in the scene");
        return;
    }
    mInstance->StartCoroutine(mInstance->PlayProcess(std::move(finishAction)));
}

engine::Routine LogoPlayer::PlayProcess(Action finishAction) {
    const Timing timing = TimingFor(m_TimeOfEachLogo);
    // A zero fade time jumps straight to fully shown and back; the alpha is kept within [0, 1].
    const float fadeSpeed = timing.fadeTime > 0 ? 1.0f / timing.fadeTime : 1e9f;
    // A copy: the list may be edited while the logos play.
    const std::vector<engine::Ptr<engine::SpriteRenderer>> logos = m_LogoList;
    for (const auto& logo : logos) {
        float alpha = 0;
        while (alpha < 1) {
            SetAlpha(logo.get(), alpha);
            alpha = std::min(1.0f, alpha + fadeSpeed * engine::Time::DeltaTime());
            co_await engine::Wait::Frame();
        }
        SetAlpha(logo.get(), alpha);
        co_await engine::Wait::Seconds(timing.stayTime);
        while (alpha > 0) {
            SetAlpha(logo.get(), alpha);
            alpha = std::max(0.0f, alpha - fadeSpeed * engine::Time::DeltaTime());
            co_await engine::Wait::Frame();
        }
        // The loop stops on the step that reaches 0; leave no faint remnant of this logo.
        SetAlpha(logo.get(), 0);
    }
    if (finishAction) finishAction();
}

LogoPlayer* LogoPlayer::Create(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("LogoPlayer", parent);
    auto* player = root->AddComponent<LogoPlayer>();
    for (const char* path : {"Logo/Studio", "Logo/Game"}) {
        engine::GameObject* go = engine::GameObject::Create(std::string(path).substr(5), root->transform());
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite(engine::Resources::Load<engine::Sprite>(path));
        sr->SetColor({1, 1, 1, 0});
        player->m_LogoList.push_back(sr);
    }
    // The pictures fill a 2:3 screen; a narrower one shows them whole, smaller, rather than cut at the sides.
    const float fit = std::min(1.0f, UIAdapter::ScaleRatio());
    root->transform()->SetLocalScale({fit, fit, 1});
    return player;
}

}  // namespace game
