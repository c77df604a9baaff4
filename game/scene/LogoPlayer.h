#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

// Fades the logo pictures of the start scene in and out, one after the other, then hands over to
// the start-up logic.
class LogoPlayer : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    static constexpr float kMaxFadeTime = 0.5f;
    static constexpr float kMinStayTime = 0.5f;

    static inline LogoPlayer* mInstance = nullptr;

    // Scene-editor fields: the logos in showing order and the seconds each one takes.
    std::vector<engine::Ptr<engine::SpriteRenderer>> m_LogoList;
    float m_TimeOfEachLogo = 2.0f;

    // Plays the logos, then calls finishAction (if given). Nothing without a logo player.
    static void Play(Action finishAction);

    // fadeTime = min(0.5, 0.2 × time), stayTime = max(0.5, time − 2 × fadeTime).
    struct Timing {
        float fadeTime;
        float stayTime;
    };
    static Timing TimingFor(float timeOfEachLogo);

    // A player with the packaged "Logo/Studio" and "Logo/Game" pictures at the centre of the view.
    static LogoPlayer* Create(engine::Transform* parent = nullptr);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine PlayProcess(Action finishAction);
};

}  // namespace game
