#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

enum class EAnimEndAction : int32_t {
    KeepLast = 0,
    KeepFirst = 1,
    Loop = 2,
    PingPong = 3,
    DeactiveObj = 4,
    DestroyObj = 5,
};

// Shows a sequence of sprites on the sprite renderer of its own object. Enabling it starts playback.
class FrameAnim : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Sprite>> mFrames;
    float mPlayDelay = 0;
    float mFrameTime = 0.1f;
    bool mPlaying = false;
    EAnimEndAction mEndActionType = EAnimEndAction::KeepLast;
    int32_t mCurFrameIdx = 0;
    float mTime = 0;
    bool mIsPong = false;

    // The sprite shown now (null between frames, before the first frame or without frames).
    std::shared_ptr<engine::Sprite> CurrentSprite() const;

    void OnEnable() override;
    void Update() override;

private:
    engine::SpriteRenderer* Renderer();
    void StepForward();
    void StepBackward();
    void ShowCurrent();

    engine::Ptr<engine::SpriteRenderer> mSprRenderer;
};

}  // namespace game
