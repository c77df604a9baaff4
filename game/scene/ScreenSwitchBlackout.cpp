/*
 * Drives one screen transition at a time as a coroutine on a single curtain that outlives scene
 * loads. Show or Resume starts ShowProcess, which works out the mask's opacity from the elapsed
 * time, runs the callback at the end of the dark phase and records its Progress each frame. A
 * scene-loaded listener puts the curtain back in front of the new camera, since it is not attached
 * to one. Stop cuts the run short and resets the mask.
 */
#include "game/scene/ScreenSwitchBlackout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/SoundMgr.h"

namespace game {

namespace {
constexpr engine::Color kIdleColor{1, 1, 1, 0};
constexpr float kMaskMargin = 1.1f;
}  // namespace

void ScreenSwitchBlackout::Awake() {
    // One curtain per run: one made by a second load of the start scene gives way.
    if (mInstance && mInstance != this) {
        Destroy(gameObject());
        return;
    }
    mInstance = this;
}

void ScreenSwitchBlackout::Start() {
    // A duplicate that still gets here must not register a listener or touch the mask.
    if (mInstance != this) return;
    // The lambda captures this, so OnDestroy has to remove the listener before the object goes.
    mSceneListener = engine::SceneManager::AddSceneLoadedListener([this](const std::string& scene) { OnSceneLoaded(scene); });
    if (m_BlackMask) {
        m_BlackMask->transform()->SetParent(transform(), false);
        m_BlackMask->transform()->SetLocalPosition({0, 0, 0});
    }
    SetMaskColor(kIdleColor);
    ResetPosition();
}

void ScreenSwitchBlackout::OnDestroy() {
    if (mSceneListener) engine::SceneManager::RemoveListener(mSceneListener);
    mSceneListener = 0;
    if (mInstance == this) mInstance = nullptr;
}

void ScreenSwitchBlackout::OnSceneLoaded(const std::string& /*scene*/) { ResetPosition(); }

void ScreenSwitchBlackout::ResetPosition() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Transform* camT = cam->transform();
    // The point is in camera space, so the curtain lands straight ahead of the camera however it
    // is turned.
    transform()->SetPosition(camT->TransformPoint({0, 0, kCameraDistance}));
    transform()->SetRotation(camT->rotation());
    if (mEffectObj) mEffectObj->transform()->SetPosition(transform()->position() + engine::Vec3{0, 0, -1});
    FitMask();
}

void ScreenSwitchBlackout::FitMask() const {
    engine::Camera* cam = engine::Camera::main();
    if (!m_BlackMask || !cam || !m_BlackMask->sprite()) return;
    const engine::Sprite& sprite = *m_BlackMask->sprite();
    const float w = sprite.rect().w / sprite.pixelsPerUnit();
    const float h = sprite.rect().h / sprite.pixelsPerUnit();
    const engine::Vec2 half = cam->halfExtents();
    // Written as negated comparisons so that NaN fails along with zero and negative sizes, all of
    // which would spoil the divisions below.
    if (!(w > 0) || !(h > 0) || !std::isfinite(half.x) || !std::isfinite(half.y)) return;
    // A sprite 100 pixels wide at 100 pixels per unit is 1 unit; with a half width of 5 its scale
    // becomes 2 × 5 × 1.1 / 1 = 11.
    m_BlackMask->transform()->SetLocalScale({2 * half.x * kMaskMargin / w, 2 * half.y * kMaskMargin / h, 1});
}

void ScreenSwitchBlackout::SetMaskColor(engine::Color c) const {
    if (m_BlackMask) m_BlackMask->SetColor(c);
}

ScreenSwitchBlackout::Timing ScreenSwitchBlackout::TimingFor(float time) {
    // 1.5 seconds gives 0.4 fading and 0.7 dark; 0.6 seconds gives 0.2 for each phase. Dividing by
    // 3 keeps the dark phase from going negative.
    const float fading = std::min(kMaxFadeTime, time / 3);
    return {fading, time - 2 * fading};
}

bool ScreenSwitchBlackout::IsShowing() {
    // The stored id alone is not enough, so the scheduler is asked whether that routine still
    // runs.
    return mInstance && mInstance->mShowProcess && engine::RoutineScheduler::IsRunning(mInstance->mShowProcess);
}

void ScreenSwitchBlackout::Show(float time, Action actionWhenFinished) {
    if (!mInstance) {
        engine::Log::Warning("ScreenSwitchBlackout: no curtain in the scene, transition skipped");
        return;
    }
    if (IsShowing()) return;
    if (!(time > 0) || !std::isfinite(time)) {
        if (actionWhenFinished) actionWhenFinished();
        return;
    }
    mInstance->FitMask();
    mInstance->mShowProcess = mInstance->StartCoroutine(mInstance->ShowProcess(time, std::move(actionWhenFinished), Progress{}));
}

std::optional<ScreenSwitchBlackout::Progress> ScreenSwitchBlackout::CurrentProgress() {
    if (!IsShowing()) return std::nullopt;
    return mInstance->mProgress;
}

void ScreenSwitchBlackout::Resume(const Progress& progress) {
    if (!mInstance || IsShowing()) return;
    // Rejects a state with nothing left to play, as well as non-finite values, which would upset
    // the phase tests in ShowProcess.
    if (!(progress.time > 0) || !std::isfinite(progress.time) || !std::isfinite(progress.elapsed) ||
        !std::isfinite(progress.alpha) || progress.elapsed < 0 || progress.elapsed >= progress.time)
        return;
    mInstance->FitMask();
    Progress from = progress;
    from.alpha = std::clamp(from.alpha, 0.0f, 1.0f);
    mInstance->mShowProcess = mInstance->StartCoroutine(mInstance->ShowProcess(progress.time, nullptr, from));
}

void ScreenSwitchBlackout::Stop() {
    ScreenSwitchBlackout* self = mInstance;
    if (!self) return;
    // The routine is stopped before the mask is cleared, so it cannot darken it again. A callback
    // not yet reached is dropped with it.
    if (self->mShowProcess) self->StopCoroutine(self->mShowProcess);
    self->SetMaskColor(kIdleColor);
    if (self->mEffectObj) Destroy(self->mEffectObj.get());
    self->mEffectObj = nullptr;
    self->mShowProcess = {};
}

engine::Routine ScreenSwitchBlackout::ShowProcess(float time, Action actionWhenFinished, Progress from) {
    const bool resumed = from.elapsed > 0;
    if (!resumed && !m_SoundEffectRefName.empty()) SoundMgr::PlaySoundEffect(m_SoundEffectRefName, kSoundVolume);
    const Timing timing = TimingFor(time);
    const float speed = 1.0f / timing.fading;
    const float darkEnd = timing.fading + timing.dark;
    float elapsed = from.elapsed;
    engine::Color color = kCurtainColor;
    color.a = from.alpha;
    mProgress = {time, elapsed, color.a};
    while (elapsed < time) {
        const float dt = engine::Time::DeltaTime();
        // The phase depends on the time before this frame. For 1.5 seconds: darken until 0.4, hold
        // until 1.1, then clear, at 2.5 opacity per second. One 2-second frame at the start still
        // reaches full dark and runs the callback, as 1.1 lies between 0 and 2.
        if (elapsed < timing.fading)
            color.a = std::min(1.0f, color.a + speed * dt);
        else if (elapsed >= darkEnd)
            color.a = std::max(0.0f, color.a - speed * dt);
        SetMaskColor(color);

        // Each moment is caught by the frame whose interval holds it, however long that frame is.
        if (!resumed && m_EffectPrefab && elapsed <= m_EffectDelayTime && m_EffectDelayTime < elapsed + dt) {
            if (engine::GameObject* fx = m_EffectPrefab()) {
                fx->transform()->SetPosition(transform()->position() + engine::Vec3{0, 0, -2});
                // The callback may load a scene halfway through the effect; an effect without a
                // parent has to be kept across that load.
                if (!fx->transform()->parent()) DontDestroyOnLoad(fx);
                Destroy(fx, m_EffectTime);
                // Kept so that ResetPosition can move the effect and Stop can destroy it early.
                mEffectObj = fx;
            }
        }
        if (actionWhenFinished && elapsed <= darkEnd && darkEnd < elapsed + dt) {
            // Once only, even if the action starts another transition.
            Action action = std::exchange(actionWhenFinished, nullptr);
            action();
        }
        elapsed += dt;
        // Stored after the step, so Resume continues with the next frame's work instead of
        // repeating this one.
        mProgress = {time, elapsed, color.a};
        co_await engine::Wait::Frame();
    }
    // Long frames can end the loop with the mask still partly or fully dark, so it is cleared
    // outright.
    SetMaskColor(kIdleColor);
    mShowProcess = {};
}

ScreenSwitchBlackout* ScreenSwitchBlackout::Create(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("ScreenSwitchBlackout", parent);
    if (!parent) DontDestroyOnLoad(root);
    engine::GameObject* maskObj = engine::GameObject::Create("BlackMask", root->transform());
    auto* mask = maskObj->AddComponent<engine::SpriteRenderer>();
    mask->SetSprite(engine::Resources::Load<engine::Sprite>("UI/CurtainMask"));
    mask->SetColor(kIdleColor);
    mask->SetSortingOrder(1000);
    auto* curtain = root->AddComponent<ScreenSwitchBlackout>();
    // Awake does not use the mask but Start does, so it has to be set by then.
    curtain->m_BlackMask = mask;
    return curtain;
}

}  // namespace game
