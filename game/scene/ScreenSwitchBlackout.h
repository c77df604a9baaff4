#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

// The curtain between screens: a full-screen mask in front of the main camera that darkens, calls
// back while the screen is dark (the caller loads the next scene there) and clears again, optionally
// with an effect and a sound. It survives scene loads and moves to each new scene's camera.
class ScreenSwitchBlackout : public engine::Behaviour {
public:
    using Action = std::function<void()>;
    using Template = std::function<engine::GameObject*()>;

    // Distances in front of the camera: the curtain, the overlays just behind it (guides, tips), and
    // the screens behind those (result screen). All in front of the play field.
    static constexpr float kCameraDistance = 4.0f;
    static constexpr float kOverlayPlaneDistance = 4.5f;
    static constexpr float kScreenPlaneDistance = 5.0f;
    // The time every caller in the game uses.
    static constexpr float kDefaultTime = 1.5f;
    static constexpr float kMaxFadeTime = 0.4f;
    static constexpr float kSoundVolume = 0.5f;
    // A very dark blue.
    static constexpr engine::Color kCurtainColor{0.004004982f, 0.01963979f, 0.09433961f, 1.0f};

    static inline ScreenSwitchBlackout* mInstance = nullptr;

    // Scene-editor fields.
    engine::Ptr<engine::SpriteRenderer> m_BlackMask;
    Template m_EffectPrefab;            // none: no effect
    float m_EffectTime = 1.0f;          // life of the effect
    float m_EffectDelayTime = 0.0f;     // from the start of the transition
    std::string m_SoundEffectRefName;   // empty: no sound

    engine::RoutineId mShowProcess{};
    engine::Ptr<engine::GameObject> mEffectObj;

    // Starts a transition of `time` seconds; ignored (callback and all) while one runs. A time that is
    // not positive has no dark moment to wait for: the callback runs at once.
    static void Show(float time, Action actionWhenFinished);
    // Aborts a running transition: the mask clears at once and the effect goes.
    static void Stop();
    static bool IsShowing();

    // Where a running transition is, so that a replayed play can pick it up at the same point.
    struct Progress {
        float time = 0;     // its length
        float elapsed = 0;  // seconds into it
        float alpha = 0;    // the mask's opacity
    };
    static std::optional<Progress> CurrentProgress();
    // Goes on with a transition from `progress`, without its callback, sound or effect; ignored while one runs.
    static void Resume(const Progress& progress);

    // Fade, dark and clear times of a transition: fading = min(0.4, time / 3), dark = time - 2 fading.
    struct Timing {
        float fading;
        float dark;
    };
    static Timing TimingFor(float time);

    // Places the curtain 4 units in front of the main camera, keeping its parent; the effect follows.
    void ResetPosition();
    void OnSceneLoaded(const std::string& scene);

    // A curtain kept across scene loads (with no parent), its mask the packaged "UI/CurtainMask".
    static ScreenSwitchBlackout* Create(engine::Transform* parent = nullptr);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ShowProcess(float time, Action actionWhenFinished, Progress from);
    void SetMaskColor(engine::Color c) const;
    // Sizes the mask to cover the camera's view with a margin.
    void FitMask() const;

    int mSceneListener = 0;
    Progress mProgress;
};

}  // namespace game
